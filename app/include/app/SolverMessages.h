#pragma once
// The solver's messages between its processes (SolverPool, FreshWorlds): a length (8 bytes) and that many
// bytes, values in this machine's own layout (both ends are this program, forked). Nothing here keeps state.
#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "app/LevelWorld.h"

namespace rc::app::wire {

template <typename T>
void put(std::string& out, const T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void putText(std::string& out, const std::string& s);

// Reads a message back; a message shorter than what it claims to hold throws std::runtime_error.
struct Reader {
  const std::string& in;
  size_t at = 0;

  template <typename T>
  T get() {
    T v;
    take(&v, sizeof v);
    return v;
  }
  std::string text();
  void take(void* to, size_t n);
};

void putResult(std::string& out, const PlayResult& r);
PlayResult getResult(Reader& in);
void putSequence(std::string& out, const std::vector<SolverShot>& seq);
std::vector<SolverShot> getSequence(Reader& in);

// Whole messages on a socket, retried across signals; false when the other end is gone.
bool sendMessage(int fd, const std::string& body);
bool recvMessage(int fd, std::string& body);
// Writes all of `bytes` to a pipe; false when it is closed.
bool writeAll(int fd, const std::string& bytes);
// Reads a pipe to its end.
std::string readToEnd(int fd);

// How a child process ended ("was killed by signal 9 (Killed)", "exited with status 1").
std::string describeExit(int status);
// Waits for child `pid` (across signals) and gives its status.
int reap(pid_t pid);

}  // namespace rc::app::wire
