/*
 * Turns the text of a command-line option into a number within a range, or refuses it with a
 * sentence that names the option, the text and the bounds. The add functions register CLI11
 * options whose callbacks run a parser and, when it yields nothing, pass the refusal to
 * refuseArgument, which throws; the target is therefore written only after the check has passed.
 * The callbacks copy the name and bounds but hold the target by reference, so it must outlive the
 * parse.
 */
#include "app/Arguments.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace rc::app {

namespace {

template <typename T>
std::optional<T> parseInteger(std::string_view text, T lo, T hi) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // With bounds 1 to 99, "12x" stops short of the end, "100" is above hi, and a number too large
  // for T sets ec. "+5" and " 5" fail at their first character, since from_chars skips neither a
  // plus sign nor a space.
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
  return value;
}

std::string shortReal(double d) {
  char buf[32];
  // Six significant digits, so 1234567 shows as 1.23457e+06. Only the wording is rounded: the
  // range check uses the full double.
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

}  // namespace

template <typename T>
CLI::Option* addWholeOption(CLI::App& cmd, const std::string& name, T& target, long long lo, long long hi,
                            const std::string& help) {
  auto* option = cmd.add_option(
      name,
      [&target, name, lo, hi](const CLI::results_t& res) {
        std::optional<long long> v = parseWhole(res.front(), lo, hi);
        if (!v) refuseArgument(wholeRefusal(name, res.front(), lo, hi));
        // The cast is unchecked, so the caller's lo and hi must themselves fit in T.
        target = static_cast<T>(*v);
        return true;
      },
      help + " [" + std::to_string(lo) + ".." + std::to_string(hi) + "]");
  // One value per option, which the callback relies on when it reads res.front().
  return option->type_name("INT")->expected(1);
}

template <typename T>
CLI::Option* addRealOption(CLI::App& cmd, const std::string& name, T& target, double lo, double hi,
                           const std::string& help) {
  auto* option = cmd.add_option(
      name,
      [&target, name, lo, hi](const CLI::results_t& res) {
        std::optional<double> v = parseReal(res.front(), lo, hi);
        if (!v) refuseArgument(realRefusal(name, res.front(), lo, hi));
        target = static_cast<T>(*v);
        return true;
      },
      help + " [" + shortReal(lo) + ".." + shortReal(hi) + "]");
  return option->type_name("NUMBER")->expected(1);
}

// The template bodies are in this .cpp, so other files can link only against the types
// instantiated here; a new target type needs its own line.
template CLI::Option* addWholeOption<int>(CLI::App&, const std::string&, int&, long long, long long,
                                          const std::string&);
template CLI::Option* addWholeOption<long>(CLI::App&, const std::string&, long&, long long, long long,
                                           const std::string&);
template CLI::Option* addWholeOption<long long>(CLI::App&, const std::string&, long long&, long long, long long,
                                                const std::string&);
template CLI::Option* addRealOption<float>(CLI::App&, const std::string&, float&, double, double, const std::string&);
template CLI::Option* addRealOption<double>(CLI::App&, const std::string&, double&, double, double, const std::string&);

std::optional<long long> parseWhole(std::string_view text, long long lo, long long hi) {
  return parseInteger<long long>(text, lo, hi);
}

std::optional<unsigned long long> parseUnsigned(std::string_view text, unsigned long long lo, unsigned long long hi) {
  // from_chars takes no sign for an unsigned type, so "-1" is refused rather than wrapped.
  return parseInteger<unsigned long long>(text, lo, hi);
}

std::optional<double> parseReal(std::string_view text, double lo, double hi) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // from_chars accepts "inf" and "nan", and a NaN would pass both range comparisons, so isfinite
  // has to refuse it.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || value < lo || value > hi)
    return std::nullopt;
  return value;
}

std::string wholeRefusal(std::string_view what, std::string_view text, long long lo, long long hi) {
  return std::string(what) + ": '" + std::string(text) + "' is not a whole number from " + std::to_string(lo) + " to " +
         std::to_string(hi);
}

std::string realRefusal(std::string_view what, std::string_view text, double lo, double hi) {
  return std::string(what) + ": '" + std::string(text) + "' is not a number from " + shortReal(lo) + " to " +
         shortReal(hi);
}

// ValidationError is one of CLI11's parse errors, so the sentence reaches whoever catches those
// around the parse.
void refuseArgument(const std::string& sentence) { throw CLI::ValidationError(sentence); }

CLI::Option* addUnsignedOption(CLI::App& cmd, const std::string& name, unsigned long long& target,
                               const std::string& help) {
  // The bounds span the whole type, so an overlong number is refused by from_chars' overflow
  // error, not by the range test.
  constexpr auto most = std::numeric_limits<unsigned long long>::max();
  auto* option = cmd.add_option(
      name,
      [&target, name](const CLI::results_t& res) {
        std::optional<unsigned long long> v = parseUnsigned(res.front(), 0, most);
        if (!v)
          refuseArgument(name + ": '" + res.front() + "' is not a whole number from 0 to " + std::to_string(most));
        target = *v;
        return true;
      },
      help);
  return option->type_name("INT")->expected(1);
}

}  // namespace rc::app
