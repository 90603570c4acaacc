#include "app/ScratchFolder.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace rc::app {

namespace {

// The closing dash keeps pid 12 from matching the folders of pid 123.
std::string prefix(const std::string& kind, int pid) { return "ricochet-" + kind + "-" + std::to_string(pid) + "-"; }

// The pid in a name "ricochet-KIND-PID-SUFFIX" (KIND of lower-case letters), or -1 for any other name.
int ownerOf(const std::string& name) {
  if (!name.starts_with("ricochet-")) return -1;
  size_t at = 9;
  const size_t kindStart = at;
  while (at < name.size() && name[at] >= 'a' && name[at] <= 'z') ++at;
  if (at == kindStart || at >= name.size() || name[at] != '-') return -1;
  const size_t pidStart = ++at;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9') ++at;
  if (at == pidStart || at - pidStart > 9 || at + 1 >= name.size() || name[at] != '-') return -1;
  return std::atoi(name.c_str() + pidStart);
}

bool processGone(int pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

ScratchFolder::ScratchFolder(const std::string& kind) {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path();
  sweepStale(tmp);
  // mkdtemp makes a new folder of a name nobody could guess, for this user only; a name already there (a
  // planted link among them) is never used.
  std::string name = (tmp / (prefix(kind, ::getpid()) + "XXXXXX")).string();
  if (!::mkdtemp(name.data()))
    throw std::filesystem::filesystem_error("cannot make a scratch folder", name,
                                            std::error_code(errno, std::generic_category()));
  dir_ = name;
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

int ScratchFolder::sweepStale(const std::filesystem::path& tmp) {
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (const auto& e : std::filesystem::directory_iterator(tmp, ec)) {
    const std::string name = e.path().filename().string();
    const int pid = ownerOf(name);
    if (pid < 0 || pid == ::getpid() || !processGone(pid)) continue;
    struct stat st {};
    // Only a real folder of this user: never a link, nor another user's.
    if (::lstat(e.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    stale.push_back(e.path());
  }
  for (const auto& dir : stale) std::filesystem::remove_all(dir, ec);
  return static_cast<int>(stale.size());
}

}  // namespace rc::app
