#include "platform/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rc {

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  return "is not a regular file";
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string readRegularFile(const std::string& path, size_t maxBytes) {
  // Non-blocking, so that opening a named pipe returns at once and is refused below instead of waiting for a
  // writer; a regular file's reads are not affected by the flag.
  Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) throw FileReadError(path, std::string("cannot open file: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) throw FileReadError(path, std::string("cannot read file: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw FileReadError(path, kindOf(st.st_mode));
  auto tooLarge = [&](unsigned long long size) {
    return FileReadError(
        path, "file too large (" + std::to_string(size) + " bytes; the limit is " + std::to_string(maxBytes) + ")");
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    throw tooLarge(static_cast<unsigned long long>(st.st_size));
  // Read until the end rather than trusting the size: the file may change while it is read. One byte more
  // than the limit is room enough to see it grow past it.
  std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t have = 0;
  for (;;) {
    if (have == bytes.size()) {
      if (have > maxBytes) throw tooLarge(have);
      bytes.resize(std::min(maxBytes + 1, std::max<size_t>(have * 2, 4096)));
    }
    const ssize_t n = ::read(file.fd, bytes.data() + have, bytes.size() - have);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileReadError(path, std::string("cannot read file: ") + std::strerror(errno));
    }
    have += static_cast<size_t>(n);
  }
  if (have > maxBytes) throw tooLarge(have);
  bytes.resize(have);
  return bytes;
}

}  // namespace rc
