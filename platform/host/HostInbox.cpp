#include "platform/host/HostInbox.h"

namespace rc {

void HostInbox::post(HostMessage message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
  count_.store(messages_.size(), std::memory_order_release);
}

std::vector<HostMessage> HostInbox::drain() {
  std::vector<HostMessage> out;
  // Nearly every frame finds nothing: no lock then. A post racing this check waits for the next drain.
  if (count_.load(std::memory_order_acquire) == 0) return out;
  std::lock_guard lock(mutex_);
  out.swap(messages_);
  count_.store(0, std::memory_order_release);
  return out;
}

size_t HostInbox::pending() const {
  std::lock_guard lock(mutex_);
  return messages_.size();
}

}  // namespace rc
