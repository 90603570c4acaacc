// Fuzzes the resource name check: no accepted name may reach outside the resource folder, and no refused name
// may be read. Build with fuzz/CMakeLists.txt (clang, -fsanitize=fuzzer).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/FuzzWorld.h"
#include "platform/store/Resources.h"

namespace fs = std::filesystem;

namespace {

const rc::Resources& resources() {
  // An empty asset folder: accepted names are looked up and simply not found.
  static const fs::path assets = [] {
    fs::path dir = rc::fuzz::FuzzWorld::scratchDir() / "resource-names";  // removed with the process's folder
    fs::create_directories(dir / "resources");
    return dir;
  }();
  static const rc::Resources r(assets.string());
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  const std::string why = rc::Resources::checkName(name);
  if (why.empty()) {
    if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
      std::abort();
    const fs::path inside = fs::path(resources().folder()) / fs::path(name);
    if (inside.parent_path() != fs::path(resources().folder())) std::abort();
  }
  const rc::Result<rc::ResourceText> read = resources().readText(name);
  if (!why.empty() && read.ok()) std::abort();
  if (!read.ok() && (!read.error().text().starts_with("resource '"))) std::abort();
  // Error texts go to the log, whose lines are UTF-8 whatever the name held.
  if (rc::Resources::invalidUtf8At(read.error().text()) != std::string_view::npos) std::abort();
  return 0;
}
