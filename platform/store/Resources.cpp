/*
 * Looks up a named text resource in the "resources" folder under the asset directory and returns
 * its UTF-8 text with the path it was read from. readText passes the name through checkName before
 * building a path, then takes the first regular file among its candidates. Failures come back as
 * errors under the resource's name, and nothing is cached, so each call reads the disk again.
 */
#include "platform/store/Resources.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/FileRead.h"
#include "platform/core/Utf.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// Names and paths are quoted in errors; keep control bytes and invalid text out of the log line.
std::string printable(std::string_view name) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  // One invalid sequence makes every byte from 0x80 up print as an escape: a valid C3 A9 stays as
  // it is, but C3 A9 FF becomes \xc3\xa9\xff.
  const bool utf8 = Resources::invalidUtf8At(name) == std::string_view::npos;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || (!utf8 && c >= 0x80)) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

Error errorFor(std::string_view name, const std::string& what) {
  return Error(what).under("resource '" + printable(name) + "'");
}

}  // namespace

Resources::Resources(std::string assetDir) : folder_((fs::path(std::move(assetDir)) / "resources").string()) {}

Resources Resources::of(const Engine& engine) { return Resources(engine.assetDir()); }

// Returns the reason a name is refused, or an empty string when it is accepted.
std::string Resources::checkName(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.find('\0') != std::string_view::npos) return "the name contains a NUL byte";
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
    return "the name contains a path separator";
  // Two dots are refused anywhere, so "a..b" fails too.
  if (name.find("..") != std::string_view::npos) return "the name contains \"..\"";
  // With separators refused this only catches drive forms ("C:x") on platforms that have them.
  if (fs::path(name).has_root_path()) return "the name is an absolute path";
  return {};
}

std::size_t Resources::invalidUtf8At(std::string_view text) { return rc::invalidUtf8At(text); }

Result<ResourceText> Resources::readText(std::string_view name) const {
  try {
    if (std::string why = checkName(name); !why.empty()) return errorFor(name, why);
    const std::string bare(name);
    std::string tried;
    // The order decides which file wins; a name given with its extension, "a.txt", is found last,
    // after "a.txt.txt" and "a.txt.json".
    for (const std::string& candidate : {bare + ".txt", bare + ".json", bare}) {
      const fs::path file = fs::path(folder_) / candidate;
      const std::string shown = printable(file.string());
      std::error_code ec;
      if (!fs::is_regular_file(file, ec)) {
        tried += (tried.empty() ? "" : ", ") + printable(candidate);
        continue;
      }
      std::string text;
      try {
        text = readRegularFile(file.string(), kMaxBytes);
      } catch (const FileReadError& e) {
        // A candidate that exists but fails to read ends the search; later ones are not tried.
        return errorFor(name, "'" + shown + "': " + e.reason());
      }
      // Taken before the byte order mark is dropped, so offsets refer to the file: a bad byte at 5
      // in the stripped text is reported as 8.
      const std::size_t size = text.size();
      if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
      if (const std::size_t bad = invalidUtf8At(text); bad != std::string::npos)
        return errorFor(name, "'" + shown + "' is not UTF-8 text (invalid byte at offset " +
                                  std::to_string(bad + (size - text.size())) + ")");
      return ResourceText{std::move(text), file.string()};
    }
    return errorFor(name, "not found in '" + printable(folder_) + "' (tried " + tried + ")");
  } catch (const std::exception& e) {
    return errorFor(name, std::string("cannot be read: ") + e.what());
  }
}

}  // namespace rc
