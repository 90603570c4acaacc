#pragma once
// HostInbox: the host's answers waiting for the main thread. Any thread may post (the Java UI thread on
// Android, a simulated host, tests); the HostService drains it on the main thread at the start of each frame.
//
// Bounded, so that a host (or a reply loop between the game and a host) cannot grow it without end: it holds
// at most kCapacity messages, and a message posted to a full inbox is dropped. The first drop logs one error
// line; further drops are counted silently until the game has read every waiting message, and a later overflow
// logs again.
// A drain takes at most kPerDrain messages, the oldest first; the rest wait for the next frames. A message
// posted while a drain runs waits for the next drain.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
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
  // A phone's host sends a few answers a second; a burst of thousands is kept, a loop that doubles every
  // frame is cut within a few frames.
  static constexpr size_t kCapacity = 16384;
  static constexpr size_t kPerDrain = 1024;

  // Thread-safe. False when the inbox was full and the message was dropped.
  bool post(HostMessage message);
  bool post(std::string object, std::string method, std::string value) {
    return post(HostMessage{std::move(object), std::move(method), std::move(value)});
  }
  // Takes the oldest messages posted so far, at most `limit` (a frame's drain takes kPerDrain), in posting
  // order. Thread-safe.
  std::vector<HostMessage> drain(size_t limit = SIZE_MAX);
  size_t pending() const;
  // Messages dropped by a full inbox since it was made. Thread-safe.
  uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
  mutable std::mutex mutex_;
  std::deque<HostMessage> messages_;
  bool overflowing_ = false;      // dropped since the last drain that made room; under the lock
  std::atomic<size_t> count_{0};  // messages_.size(), readable without the lock (an empty drain takes none)
  std::atomic<uint64_t> dropped_{0};
};

}  // namespace rc
