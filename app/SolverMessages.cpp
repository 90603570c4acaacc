/*
 * Packs shot sequences and play results into byte strings and carries them between processes over
 * sockets, each message as a 64-bit length followed by its body. The bytes have no tags, so a get
 * function must read the fields in the order and widths its put function wrote; change both
 * together. Decoding throws on data that is too short or out of range, while the socket functions
 * report failure by returning false. The remaining helpers wait for a child process, describe its
 * end and move plain bytes through a descriptor.
 */
#include "app/SolverMessages.h"

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace rc::app::wire {

void putText(std::string& out, const std::string& s) {
  put(out, static_cast<uint64_t>(s.size()));
  out += s;
}

std::string Reader::text() {
  const uint64_t n = get<uint64_t>();
  // at never passes in.size(), so the subtraction cannot wrap, while at + n could with a huge n.
  // With 20 bytes, at 12 and n 9, 9 > 8 throws.
  if (n > in.size() - at) throw std::runtime_error("a text runs past the end of its message");
  std::string s = in.substr(at, n);
  at += n;
  return s;
}

void Reader::take(void* to, size_t n) {
  if (n > in.size() - at) throw std::runtime_error("the message ends early");
  std::memcpy(to, in.data() + at, n);
  at += n;
}

void putResult(std::string& out, const PlayResult& r) {
  put(out, static_cast<int8_t>(r.outcome));
  put(out, r.endFrame);
  put(out, r.settledFrame);
  put(out, r.enemiesLeft);
  put(out, r.shotsLeft);
  put(out, static_cast<uint8_t>(r.restless));
  put(out, r.signature);
  putText(out, r.lossReason);
}

PlayResult getResult(Reader& in) {
  PlayResult r;
  const auto outcome = in.get<int8_t>();
  // Checked before the cast, so a stray byte never becomes a PlayOutcome. The test needs Lost to
  // stay the last enumerator.
  if (outcome < 0 || outcome > static_cast<int8_t>(PlayOutcome::Lost)) throw std::runtime_error("an unknown outcome");
  r.outcome = static_cast<PlayOutcome>(outcome);
  r.endFrame = in.get<int>();
  r.settledFrame = in.get<int>();
  r.enemiesLeft = in.get<int>();
  r.shotsLeft = in.get<int>();
  r.restless = in.get<uint8_t>() != 0;
  r.signature = in.get<uint64_t>();
  r.lossReason = in.text();
  return r;
}

// Each count precedes its elements, which is how getSequence knows the sizes to make; an empty
// sequence is just a count of 0.
void putSequence(std::string& out, const std::vector<SolverShot>& seq) {
  put(out, static_cast<uint32_t>(seq.size()));
  for (const SolverShot& s : seq) {
    put(out, s.frame);
    put(out, s.aim);
    put(out, static_cast<uint32_t>(s.path.size()));
    for (const Vec2& p : s.path) put(out, p);
  }
}

std::vector<SolverShot> getSequence(Reader& in) {
  std::vector<SolverShot> seq(in.get<uint32_t>());
  for (SolverShot& s : seq) {
    s.frame = in.get<int>();
    s.aim = in.get<Vec2>();
    s.path.resize(in.get<uint32_t>());
    for (Vec2& p : s.path) p = in.get<Vec2>();
  }
  return seq;
}

namespace {

// send may accept only part of the bytes, so the loop moves on by what went out: after 60 of 100,
// the next call offers 40.
bool sendAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t k = send(fd, p, n, MSG_NOSIGNAL);  // a gone worker is an error, not SIGPIPE
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool recvAll(int fd, char* p, size_t n) {
  while (n > 0) {
    const ssize_t k = recv(fd, p, n, 0);
    if (k < 0 && errno == EINTR) continue;
    // 0 means the other end has closed. A block cut off halfway fails like one that never began.
    if (k <= 0) return false;
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

bool sendMessage(int fd, const std::string& body) {
  std::string framed;
  framed.reserve(sizeof(uint64_t) + body.size());
  put(framed, static_cast<uint64_t>(body.size()));
  framed += body;
  return sendAll(fd, framed.data(), framed.size());
}

bool recvMessage(int fd, std::string& body) {
  uint64_t n = 0;
  if (!recvAll(fd, reinterpret_cast<char*>(&n), sizeof n)) return false;
  // Refused before resize, so a garbled length does not ask for that much memory.
  if (n > (uint64_t{1} << 32)) return false;  // not a message of ours
  body.resize(n);
  // An empty body succeeds without touching the socket.
  return recvAll(fd, body.data(), n);
}

std::string describeExit(int status) {
  if (WIFSIGNALED(status))
    return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "stopped";
}

// Blocks until the child has ended. A signal arriving meanwhile only restarts the wait.
int reap(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  return status;
}

// Uses write, not send, so it also serves pipes and files.
bool writeAll(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t k = write(fd, bytes.data() + at, bytes.size() - at);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    at += static_cast<size_t>(k);
  }
  return true;
}

std::string readToEnd(int fd) {
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t k = read(fd, buffer, sizeof buffer);
    if (k < 0 && errno == EINTR) continue;
    // A read error ends the text just as the end of the file does; the caller gets what had
    // arrived.
    if (k <= 0) return out;
    out.append(buffer, static_cast<size_t>(k));
  }
}

}  // namespace rc::app::wire
