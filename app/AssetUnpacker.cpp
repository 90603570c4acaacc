#include "app/AssetUnpacker.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace rc::app {

namespace {

namespace fs = std::filesystem;

struct RwCloser {
  void operator()(SDL_RWops* rw) const {
    if (rw) SDL_RWclose(rw);
  }
};
using RwHandle = std::unique_ptr<SDL_RWops, RwCloser>;

std::string joinSource(const std::string& source, const std::string& path) {
  return source.empty() ? path : (fs::path(source) / path).string();
}

// Reads a whole file of the package through SDL (the APK's assets on Android). False when it does not open.
bool readPackaged(const std::string& path, std::string& out) {
  RwHandle rw(SDL_RWFromFile(path.c_str(), "rb"));
  if (!rw) return false;
  // The caller passes the same string for file after file, so the previous contents must go before
  // appending.
  out.clear();
  char buffer[64 * 1024];
  size_t n;
  while ((n = SDL_RWread(rw.get(), buffer, 1, sizeof buffer)) > 0) out.append(buffer, n);
  return true;
}

bool safeRelativePath(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos) return false;
  // Unsigned, so that bytes of UTF-8 names from 0x80 up do not compare as negative and count as
  // control characters.
  for (unsigned char c : p)
    if (c < 0x20 || c == 0x7F) return false;
  std::stringstream parts(p);
  std::string part;
  // Whole parts are compared: "a/../b" and "a//b" are refused, while "a..b" passes.
  while (std::getline(parts, part, '/'))
    if (part.empty() || part == "." || part == "..") return false;
  // For "a/" getline yields only "a" and no empty last part, so a trailing slash needs its own
  // test.
  return p.back() != '/';
}

// Parses the list into path → whole line; or the error naming the line.
Result<void> parseList(const std::string& text, std::vector<std::pair<std::string, std::string>>& entries) {
  std::stringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t tab1 = line.find('\t');
    size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) return Error("expected path, size and hash").inFile(kAssetListName, number);
    std::string path = line.substr(0, tab1);
    if (!safeRelativePath(path))
      return Error("'" + path + "' is not a plain relative path").inFile(kAssetListName, number);
    entries.emplace_back(path, line);
  }
  return {};
}

std::map<std::string, std::string> previousList(const fs::path& target) {
  std::map<std::string, std::string> out;
  std::ifstream in(target / kAssetListName, std::ios::binary);
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::pair<std::string, std::string>> entries;
  // A damaged copy of our own list only costs a full unpack.
  if (!parseList(text.str(), entries)) return out;
  for (auto& [path, line] : entries) out[path] = line;
  return out;
}

// Writes `data` to `out` through a file beside it, renamed over it, so that a file is either the old one or the
// whole new one; or why not.
Result<void> writeWhole(const fs::path& out, const std::string& data) {
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  fs::path part = out;
  part += ".part";
  {
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!file) return Error("cannot write " + part.string());
  }
  fs::rename(part, out, ec);
  if (ec) return Error("cannot write " + out.string() + ": " + ec.message()).withCode(ec.value());
  return {};
}

// Copies every listed file that differs from the list of the last unpack (`before`) or is missing.
Result<void> copyChanged(const std::string& source, const fs::path& root,
                         const std::vector<std::pair<std::string, std::string>>& entries,
                         const std::map<std::string, std::string>& before, UnpackCounts& counts) {
  std::error_code ec;
  std::string data;
  for (const auto& [path, line] : entries) {
    fs::path out = root / path;
    auto old = before.find(path);
    if (old != before.end() && old->second == line && fs::is_regular_file(out, ec)) {
      ++counts.unchanged;
      continue;
    }
    if (!readPackaged(joinSource(source, path), data))
      return Error("the package lists " + path + " but it does not open: " + SDL_GetError());
    if (Result<void> written = writeWhole(out, data); !written) return written;
    ++counts.copied;
  }
  return {};
}

}  // namespace

Result<UnpackCounts> unpackAssets(const std::string& source, const std::string& target) {
  std::string listText;
  if (!readPackaged(joinSource(source, kAssetListName), listText))
    return Error(std::string("the package has no ") + kAssetListName + ": " + SDL_GetError());
  std::vector<std::pair<std::string, std::string>> entries;
  if (Result<void> parsed = parseList(listText, entries); !parsed) return std::move(parsed).error();
  std::error_code ec;
  fs::path root(target);
  fs::create_directories(root, ec);
  if (ec) return Error("cannot create " + target + ": " + ec.message()).withCode(ec.value());
  std::map<std::string, std::string> before = previousList(root);
  // Our copy of the list goes first, so that an unpack cut short (the app killed) copies again next time.
  fs::remove(root / kAssetListName, ec);
  UnpackCounts counts;
  if (Result<void> copied = copyChanged(source, root, entries, before, counts); !copied)
    return std::move(copied).error();
  std::ofstream list(root / kAssetListName, std::ios::binary | std::ios::trunc);
  list << listText;
  if (!list) return Error("cannot write " + (root / kAssetListName).string());
  return counts;
}

}  // namespace rc::app
