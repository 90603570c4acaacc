// Fuzzes reading a text resource: whatever bytes the file holds, the read either returns exactly those bytes
// (less a byte order mark) as valid UTF-8 or a clear error. Build with fuzz/CMakeLists.txt.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/FuzzWorld.h"
#include "platform/store/Resources.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path assets = [] {
    fs::path dir = rc::fuzz::FuzzWorld::scratchDir() / "resource-text";  // removed with the process's folder
    fs::create_directories(dir / "resources");
    return dir;
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(assets / "resources" / "BadWord.txt", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const rc::Result<rc::ResourceText> read = rc::Resources(assets.string()).readText("BadWord");
  const std::string_view body = bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
  const bool valid = rc::Resources::invalidUtf8At(body) == std::string_view::npos;
  if (read.ok() != valid) std::abort();
  if (read.ok() && read->text != body) std::abort();
  if (!read.ok() && read.error().text().find("not UTF-8") == std::string::npos) std::abort();
  return 0;
}
