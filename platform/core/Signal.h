#pragma once
// Signal<Args...>: a list of handlers called in connection order by emit().
//
// Handlers are keyed by an owner pointer (usually the component that connected) so that the owner can
// disconnect all of its handlers at once. Connecting or disconnecting during an emit is safe: the emit walks
// the handlers present when it began and skips any removed since; handlers added during it run from the next
// emit on. Emitting with no handler does nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rc {

template <class... Args>
class Signal {
public:
  using Handler = std::function<void(Args...)>;

  // Returns an id that disconnect(id) accepts.
  uint64_t connect(const void* owner, Handler handler) {
    auto slot = std::make_shared<Slot>(Slot{++nextId_, owner, std::move(handler), true});
    slots_.push_back(slot);
    return slot->id;
  }
  uint64_t connect(Handler handler) { return connect(nullptr, std::move(handler)); }

  void disconnect(const void* owner) {
    for (auto& s : slots_)
      if (s->owner == owner) s->live = false;
    compact();
  }
  void disconnectId(uint64_t id) {
    for (auto& s : slots_)
      if (s->id == id) s->live = false;
    compact();
  }
  void disconnectAll() {
    for (auto& s : slots_) s->live = false;
    compact();
  }

  void emit(Args... args) {
    if (slots_.empty()) return;
    auto snapshot = slots_;  // shared slots: a removal during the emit is seen through `live`
    ++emitting_;
    for (auto& s : snapshot)
      if (s->live) s->handler(args...);
    --emitting_;
    compact();
  }
  void operator()(Args... args) { emit(std::forward<Args>(args)...); }

  int size() const {
    int n = 0;
    for (auto& s : slots_) n += s->live ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }
  bool connected(const void* owner) const {
    for (auto& s : slots_)
      if (s->live && s->owner == owner) return true;
    return false;
  }

private:
  struct Slot {
    uint64_t id;
    const void* owner;
    Handler handler;
    bool live;
  };
  void compact() {
    if (emitting_ == 0) std::erase_if(slots_, [](const auto& s) { return !s->live; });
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  uint64_t nextId_ = 0;
  int emitting_ = 0;
};

}  // namespace rc
