#include "platform/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace rc {

namespace {

// Inside this file a failure unwinds to the public function, which answers it as a Result: the steps stay
// straight-line code, each checked system call one line.
struct WriteFailure {
  Error error;
};

[[noreturn]] void fail(const std::string& path, const std::string& why, int code = 0) {
  throw WriteFailure{Error("cannot write '" + path + "': " + why).withCode(code)};
}

[[noreturn]] void failErrno(const std::string& path, const char* step) {
  const int code = errno;
  fail(path, std::string(step) + ": " + std::strerror(code), code);
}

// Writes all of `bytes` to `fd`; false with errno set when the system refuses any of it.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Appending: a device or pipe does not mind, and a file reached through /dev/stdout is added to as the
// process's own output is, never overwritten from its start.
void writeDirectly(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) failErrno(path, "open");
  const bool wrote = writeAll(fd, bytes);
  const int writeErrno = errno;
  // close() reports a write the device could not finish; it is checked even after a failed write.
  const bool closed = ::close(fd) == 0;
  if (!wrote) {
    errno = writeErrno;
    failErrno(path, "write");
  }
  if (!closed) failErrno(path, "close");
}

// A new name beside `target`, made with O_EXCL so that nothing already there (a file, a planted link) is used.
int openTemporary(const std::string& target, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path p(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = (p.parent_path() / ("." + p.filename().string() + "." + std::to_string(::getpid()) + "." +
                                   std::to_string(counter++) + ".tmp"))
                   .string();
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void replaceRegular(const std::string& path, std::string_view bytes, const struct stat* old) {
  std::string temp;
  const int fd = openTemporary(path, temp);
  if (fd < 0) failErrno(path, "cannot make a temporary file beside it");
  auto abandon = [&](const char* step) {
    const int why = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = why;
    failErrno(path, step);
  };
  if (old && ::fchmod(fd, old->st_mode & 07777) != 0) abandon("fchmod");
  if (!writeAll(fd, bytes)) abandon("write");
  if (::fsync(fd) != 0) abandon("fsync");
  if (::close(fd) != 0) {
    const int why = errno;
    ::unlink(temp.c_str());
    errno = why;
    failErrno(path, "close");
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int why = errno;
    ::unlink(temp.c_str());
    errno = why;
    failErrno(path, "rename");
  }
  // The rename itself reaches the disk with the folder's own flush; a file system that cannot flush a folder
  // (EINVAL) has nothing more to do.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    ::close(dir);
    if (!synced) failErrno(path, "fsync of its folder");
  }
}

void replaceFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) fail(path, "no file name");
  std::string target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Replace what the link names, not the link.
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) target = resolved;
  }
  // /dev/stdout, /dev/fd/N and their like name an open file of this process (perhaps one the shell appends
  // to): written in place, as a shell redirection would.
  if (path.starts_with("/dev/") || path.starts_with("/proc/")) return writeDirectly(path, bytes);
  if (::stat(target.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) fail(path, "it is a directory");
    if (!S_ISREG(st.st_mode)) return writeDirectly(target, bytes);
    // A file its owner made read-only is not replaced behind its back (the rename would not ask).
    if (::access(target.c_str(), W_OK) != 0) failErrno(path, "open");
    return replaceRegular(target, bytes, &st);
  }
  if (errno != ENOENT) failErrno(path, "stat");
  replaceRegular(target, bytes, nullptr);
}

void writeStdout(std::string_view bytes) {
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  if (std::fflush(stdout) != 0 || !wrote || std::ferror(stdout)) failErrno("standard output", "write");
}

template <class Step>
Result<void> answered(Step step) {
  try {
    step();
    return {};
  } catch (WriteFailure& f) {
    return std::move(f.error);
  }
}

}  // namespace

Result<void> writeFileReplacing(const std::string& path, std::string_view bytes) {
  return answered([&] { replaceFile(path, bytes); });
}

Result<void> writeStandardOutput(std::string_view bytes) {
  return answered([&] { writeStdout(bytes); });
}

Result<void> writeOutput(const std::string& path, std::string_view bytes) {
  return path.empty() ? writeStandardOutput(bytes) : writeFileReplacing(path, bytes);
}

}  // namespace rc
