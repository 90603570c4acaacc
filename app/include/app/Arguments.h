#pragma once
// Arguments: the one parser of the numbers a user types on the command line, and the CLI11 glue that makes a
// number option refuse anything it cannot take whole. A number is read in full ("5junk", "1e5" for a whole
// number, "nan", "" are refused, never cut to a prefix) and must lie in its range; a refusal names the
// argument, the range and the text, and the program exits with the usage status (2).
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace rc::app {

// A whole number in decimal (an optional '-', digits, nothing else) within lo..hi.
std::optional<long long> parseWhole(std::string_view text, long long lo, long long hi);
// The same for the full unsigned 64-bit range (seeds); no sign at all.
std::optional<unsigned long long> parseUnsigned(std::string_view text, unsigned long long lo, unsigned long long hi);
// A finite real number (decimal or exponent form) within lo..hi.
std::optional<double> parseReal(std::string_view text, double lo, double hi);

// "--frames: 'x' is not a whole number from 1 to 100000": what a refusal says. `what` names the argument.
std::string wholeRefusal(std::string_view what, std::string_view text, long long lo, long long hi);
std::string realRefusal(std::string_view what, std::string_view text, double lo, double hi);

// A thrown refusal of a value: CLI11 reports it as a usage error. Raised by the option callbacks below and by
// the commands' own parsers of composite values (KEY=N, X,Y@FRAME).
[[noreturn]] void refuseArgument(const std::string& sentence);

// Number options: `target` is set once the whole text parses within the range; `target` must outlive parsing.
// Whole numbers into int, long or long long; reals into float or double (instantiated in Arguments.cpp).
template <typename T>
CLI::Option* addWholeOption(CLI::App& cmd, const std::string& name, T& target, long long lo, long long hi,
                            const std::string& help);
template <typename T>
CLI::Option* addRealOption(CLI::App& cmd, const std::string& name, T& target, double lo, double hi,
                           const std::string& help);
// A seed: 0 to 2^64-1.
CLI::Option* addUnsignedOption(CLI::App& cmd, const std::string& name, unsigned long long& target,
                               const std::string& help);

}  // namespace rc::app
