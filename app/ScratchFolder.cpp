/*
 * Makes and deletes per-process temporary folders whose names carry a kind, the process id and a
 * counter. The constructor and removeLeftBy share one name prefix, so a later process can find
 * what a dead one left.
 */
#include "app/ScratchFolder.h"

#include <unistd.h>

#include <atomic>
#include <system_error>
#include <vector>

namespace rc::app {

namespace {

// The closing dash keeps pid 12 from matching the folders of pid 123.
std::string prefix(const std::string& kind, int pid) { return "ricochet-" + kind + "-" + std::to_string(pid) + "-"; }

}  // namespace

ScratchFolder::ScratchFolder(const std::string& kind) {
  static std::atomic<int> n{0};
  dir_ = std::filesystem::temp_directory_path() / (prefix(kind, ::getpid()) + std::to_string(n++));
  std::filesystem::create_directories(dir_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void ScratchFolder::removeLeftBy(const std::string& kind, int pid) {
  const std::string mine = prefix(kind, pid);
  std::error_code ec;
  // Collected first, because deleting entries during the directory iteration leaves unspecified
  // what it visits.
  std::vector<std::filesystem::path> left;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec))
    if (e.path().filename().string().starts_with(mine)) left.push_back(e.path());
  for (const auto& dir : left) std::filesystem::remove_all(dir, ec);
}

}  // namespace rc::app
