#pragma once
// Signal<Args...>: a list of handlers called in connection order by emit().
//
// Handlers are keyed by an owner pointer (usually the component that connected) so that the owner can
// disconnect all of its handlers at once. An owner that carries a lifetime (a Component, a SceneObject) is held
// weakly: once it is destroyed its handlers are never called again, whether or not it disconnected, so a static
// event cannot call into a freed subscriber. Other owners (a test fixture, a service) must disconnect before they
// go. Connecting or disconnecting during an emit is safe: the emit walks the handlers present when it began and
// skips any removed since; handlers added during it run from the next emit on. A handler that throws is logged
// (with its owner's name) and the emit goes on with the next one. Emitting with no handler does nothing.
// Main thread only.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/HookGuard.h"

namespace rc {

class Component;

// An owner whose destruction a signal can observe.
template <class O>
concept LifetimeOwner = requires(const O& o) {
  { o.lifetime().watch() } -> std::convertible_to<std::weak_ptr<char>>;
};

template <class... Args>
class Signal {
public:
  using Handler = std::function<void(Args...)>;

  // Returns an id that disconnectId(id) accepts.
  uint64_t connect(const void* owner, Handler handler) { return add(owner, std::move(handler), {}, nullptr); }
  uint64_t connect(Handler handler) { return connect(nullptr, std::move(handler)); }
  // The owner is held weakly (see above).
  template <LifetimeOwner O>
  uint64_t connect(const O* owner, Handler handler) {
    if (!owner) return connect(static_cast<const void*>(nullptr), std::move(handler));
    std::weak_ptr<char> life = owner->lifetime().watch();
    std::function<bool()> gone;
    if constexpr (requires { owner->destroyed(); }) {
      // A destroyed component hears nothing, even in the frame its memory still exists.
      gone = [owner, life] { return life.expired() || owner->destroyed(); };
    } else {
      gone = [life] { return life.expired(); };
    }
    const Component* component = nullptr;
    if constexpr (std::is_convertible_v<const O*, const Component*>) component = owner;
    return add(owner, std::move(handler), std::move(gone), component);
  }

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
    // The handlers present now, by index and without a copy: while any emit runs, nothing leaves the list (a
    // removal only clears `live`, and compact waits), and what a handler adds goes after `n`. The slots are
    // held by pointer, so the list growing under a handler leaves its slot where it is.
    struct Emitting {
      int& depth;
      explicit Emitting(int& d) : depth(d) { ++depth; }
      ~Emitting() { --depth; }
    };
    {
      Emitting scope(emitting_);
      const size_t n = slots_.size();
      for (size_t i = 0; i < n; ++i) {
        Slot& s = *slots_[i];
        if (!s.callable()) continue;
        HookGuard::run(s.component, "signal handler", [&] { s.handler(args...); });
      }
    }
    compact();
  }
  void operator()(Args... args) { emit(std::forward<Args>(args)...); }

  int size() const {
    int n = 0;
    for (auto& s : slots_) n += s->callable() ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }
  bool connected(const void* owner) const {
    for (auto& s : slots_)
      if (s->callable() && s->owner == owner) return true;
    return false;
  }

private:
  struct Slot {
    uint64_t id;
    const void* owner;
    Handler handler;
    bool live;
    std::function<bool()> gone;  // set for owners held weakly
    const Component* component;  // names the owner in the log when a handler throws
    bool callable() const { return live && !(gone && gone()); }
  };
  uint64_t add(const void* owner, Handler handler, std::function<bool()> gone, const Component* component) {
    auto slot = std::make_shared<Slot>(Slot{++nextId_, owner, std::move(handler), true, std::move(gone), component});
    slots_.push_back(slot);
    return slot->id;
  }
  void compact() {
    if (emitting_ == 0) std::erase_if(slots_, [](const auto& s) { return !s->callable(); });
  }

  std::vector<std::shared_ptr<Slot>> slots_;
  uint64_t nextId_ = 0;
  int emitting_ = 0;
};

}  // namespace rc
