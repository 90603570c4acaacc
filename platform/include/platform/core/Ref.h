#pragma once
// Weak references to scene objects and components.
//
// Every SceneObject and Component carries a Lifetime token; a Ref<T> remembers the target and its token and
// reads as empty once the target has been destroyed (at the end of the frame in which destroy was asked).
// Refs are plain values: copy them freely; they never keep anything alive.
#include <memory>

namespace rc {

// The liveness token of a scene object or component. Owned by the target; reset when it is destroyed.
class Lifetime {
public:
  Lifetime() : token_(std::make_shared<char>(0)) {}
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}  // a copy is a new life
  Lifetime& operator=(const Lifetime&) { return *this; }
  void end() { token_.reset(); }
  bool alive() const { return token_ != nullptr; }
  std::weak_ptr<char> watch() const { return token_; }

private:
  std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }   // NOLINT: implicit from a pointer, like a raw pointer would be
  Ref(T& target) { reset(&target); }  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }  // NOLINT

  void reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? lifetimeOf(*target).watch() : std::weak_ptr<char>{};
  }

  // The target, or null once destroyed (or never set).
  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

private:
  template <class U>
  static const Lifetime& lifetimeOf(U& target) {
    return target.lifetime();
  }

  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace rc
