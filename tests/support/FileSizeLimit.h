#pragma once
// Test helper: a disk that fills up after `bytes`, for the life of the object. Every file this process writes
// stops growing there (RLIMIT_FSIZE), and a write past it fails with EFBIG instead of raising SIGXFSZ; it works
// as root too, where permissions would not refuse anything. The old limit and signal action come back after.
#include <signal.h>
#include <sys/resource.h>

namespace rc::test {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &oldAction_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::sigaction(SIGXFSZ, &oldAction_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit old_{};
  struct sigaction oldAction_ {};
};

}  // namespace rc::test
