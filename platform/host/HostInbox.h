#pragma once
// HostInbox: the host's answers waiting for the main thread. Any thread may post (the Java UI thread on
// Android, a simulated host, tests); the HostService drains it on the main thread at the start of each frame.
// Nothing posted is dropped: a message posted while a drain runs waits for the next drain.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace rc {

// One answer: call `method` on the components of the object named `object`, with `value` as plain data.
struct HostMessage {
  std::string object;
  std::string method;
  std::string value;
  bool operator==(const HostMessage&) const = default;
};

class HostInbox {
public:
  // Thread-safe.
  void post(HostMessage message);
  void post(std::string object, std::string method, std::string value) {
    post(HostMessage{std::move(object), std::move(method), std::move(value)});
  }
  // Takes every message posted so far, in posting order. Thread-safe.
  std::vector<HostMessage> drain();
  size_t pending() const;

private:
  mutable std::mutex mutex_;
  std::vector<HostMessage> messages_;
  std::atomic<size_t> count_{0};  // messages_.size(), readable without the lock (an empty drain takes none)
};

}  // namespace rc
