#include "platform/host/HostInbox.h"

#include <iterator>

#include "platform/core/Log.h"

namespace rc {

bool HostInbox::post(HostMessage message) {
  std::unique_lock lock(mutex_);
  if (messages_.size() >= kCapacity) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    if (overflowing_) return false;
    overflowing_ = true;
    lock.unlock();
    Log::error("host: the inbox holds " + std::to_string(kCapacity) +
               " answers the game has not read yet, its limit: '" + message.object + "." + message.method +
               "' and the answers after it are dropped until there is room");
    return false;
  }
  messages_.push_back(std::move(message));
  count_.store(messages_.size(), std::memory_order_release);
  return true;
}

std::vector<HostMessage> HostInbox::drain(size_t limit) {
  std::vector<HostMessage> out;
  // Nearly every frame finds nothing: no lock then. A post racing this check waits for the next drain.
  if (count_.load(std::memory_order_acquire) == 0 || limit == 0) return out;
  std::lock_guard lock(mutex_);
  const size_t n = std::min(limit, messages_.size());
  out.assign(std::make_move_iterator(messages_.begin()),
             std::make_move_iterator(messages_.begin() + static_cast<std::ptrdiff_t>(n)));
  messages_.erase(messages_.begin(), messages_.begin() + static_cast<std::ptrdiff_t>(n));
  count_.store(messages_.size(), std::memory_order_release);
  if (messages_.empty()) overflowing_ = false;  // a loop that keeps it full logs once, not every frame
  return out;
}

size_t HostInbox::pending() const {
  std::lock_guard lock(mutex_);
  return messages_.size();
}

}  // namespace rc
