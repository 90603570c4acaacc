#include "app/FreshWorlds.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "app/ParentDeath.h"
#include "app/SolverMessages.h"

namespace rc::app {

using namespace wire;

FreshWorlds::FreshWorlds(LevelWorld& world, int keep) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    throw std::runtime_error(std::string("cannot keep a fresh world: socketpair: ") + std::strerror(errno));
  const pid_t parent = getpid();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    endWithParent(parent);
    close(fds[0]);
    if (keep >= 0) close(keep);
    // Nothing may unwind out of here into the caller's code, which this copy must never run.
    try {
      serve(world, fds[1]);
    } catch (...) {}
    _exit(1);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    throw std::runtime_error(std::string("cannot keep a fresh world: fork: ") + std::strerror(errno));
  }
  pid_ = pid;
  fd_ = fds[0];
}

FreshWorlds::~FreshWorlds() {
  if (pid_ < 0) return;
  close(fd_);  // the snapshot's signal to end
  reap(pid_);
}

PlayResult FreshWorlds::play(const std::vector<SolverShot>& seq) {
  if (!gone_.empty()) throw std::runtime_error(gone_);
  std::string request, reply;
  putSequence(request, seq);
  if (sendMessage(fd_, request) && recvMessage(fd_, reply)) {
    Reader in{reply};
    if (in.get<uint8_t>() != 0) throw std::runtime_error(in.text());
    return getResult(in);
  }
  close(fd_);
  const int status = reap(pid_);
  pid_ = -1;
  gone_ = "the solver's fresh world " + describeExit(status);
  throw std::runtime_error(gone_);
}

void FreshWorlds::serve(LevelWorld& world, int fd) {
  std::string failed;
  try {
    world.playUntil({}, 0);  // the start every play shares: the level loaded anew, no frame yet
  } catch (const std::exception& e) {
    failed = e.what();
  }
  std::string request;
  while (recvMessage(fd, request)) {
    std::string reply;
    if (!failed.empty()) {
      put(reply, uint8_t{1});
      putText(reply, failed);
    } else {
      try {
        Reader in{request};
        reply = playInChild(world, getSequence(in), fd);
      } catch (const std::exception& e) {
        reply.clear();
        put(reply, uint8_t{1});
        putText(reply, e.what());
      }
    }
    if (!sendMessage(fd, reply)) break;
  }
  _exit(0);  // nothing of the worker's (its world's folder, its exit handlers) is this process's
}

// Forks the child that plays `seq` on from the snapshot; returns its reply (a flag, then the result or why not).
std::string FreshWorlds::playInChild(LevelWorld& world, const std::vector<SolverShot>& seq, int fd) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    endWithParent(parent);
    close(out[0]);
    close(fd);
    std::string mine;
    try {
      const PlayResult r = world.playOn(seq);
      put(mine, uint8_t{0});
      putResult(mine, r);
    } catch (const std::exception& e) {
      mine.clear();
      put(mine, uint8_t{1});
      putText(mine, e.what());
    } catch (...) {
      _exit(1);  // never back into the snapshot's loop
    }
    _exit(writeAll(out[1], mine) ? 0 : 1);
  }
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  const std::string reply = readToEnd(out[0]);
  close(out[0]);
  const int status = reap(pid);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !reply.empty()) return reply;
  throw std::runtime_error("the play of a fresh world " + describeExit(status));
}

}  // namespace rc::app
