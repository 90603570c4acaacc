#include "platform/host/HostInbox.h"

namespace rc {

void HostInbox::post(HostMessage message) {
  std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
}

std::vector<HostMessage> HostInbox::drain() {
  std::vector<HostMessage> out;
  std::lock_guard lock(mutex_);
  out.swap(messages_);
  return out;
}

size_t HostInbox::pending() const {
  std::lock_guard lock(mutex_);
  return messages_.size();
}

}  // namespace rc
