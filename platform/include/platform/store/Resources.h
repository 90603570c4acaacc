#pragma once
// Resources: text files the game loads by name ("BadWord", "btnManager") from <assetDir>/resources/.
//
// A name is a bare file name: readText("BadWord") reads resources/BadWord.txt, else resources/BadWord.json, else
// resources/BadWord. Names that could leave the folder (empty, containing '/', '\\', NUL or "..", absolute) are
// refused before the file system is touched. Files larger than kMaxBytes and text that is not UTF-8 are refused;
// a leading UTF-8 byte order mark is dropped. Nothing here throws; a failure comes back as an Error whose text
// reads "resource 'NAME': ...".
//
// Cheap to make and copy; holds only the folder. Safe on any thread (it only reads files).
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace rc {

class Engine;

struct ResourceText {
  std::string text;  // the file's content (UTF-8, no byte order mark)
  std::string path;  // the file that was read
};

class Resources {
public:
  static constexpr std::size_t kMaxBytes = 16u * 1024 * 1024;

  // Resources under `assetDir`/resources.
  explicit Resources(std::string assetDir);
  // Resources of the engine's asset folder (Engine::assetDir()).
  static Resources of(const Engine& engine);

  Result<ResourceText> readText(std::string_view name) const;
  const std::string& folder() const { return folder_; }

  // Why `name` is not a valid resource name, or empty when it is one. Pure: touches no file.
  static std::string checkName(std::string_view name);
  // Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points past U+10FFFF
  // included), or npos when `text` is valid UTF-8.
  static std::size_t invalidUtf8At(std::string_view text);

private:
  std::string folder_;
};

}  // namespace rc
