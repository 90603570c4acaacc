#pragma once
// Result<T>: a T, or the Error that kept it from being made (platform/core/Error.h says what an Error holds and
// how each layer adds its part). The one way a platform function that can fail answers; [[nodiscard]], so a
// failure is never dropped unread.
//
//   Result<int> sound = device.load(path);
//   if (!sound) Log::warning(sound.error().text());
//
// Value types, like the T they hold.
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/Error.h"

namespace rc {

// What error() gives on a successful result.
inline const Error& noError() {
  static const Error none;
  return none;
}

// A value of T, or the Error that kept it from being made.
template <class T>
class [[nodiscard]] Result {
  static_assert(!std::is_same_v<std::remove_cv_t<T>, Error>, "a Result of an Error says nothing");

public:
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}
  template <class U>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
           !std::is_same_v<std::remove_cvref_t<U>, Result>) Result(U&& value)
      : state_(std::in_place_index<0>, T(std::forward<U>(value))) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value. Asking a failed result for it throws the LoadError carrying its error: inside a reader or a
  // hook, `.value()` is "or fail the way this context fails".
  T& value() & {
    check();
    return std::get<0>(state_);
  }
  const T& value() const& {
    check();
    return std::get<0>(state_);
  }
  T&& value() && {
    check();
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T valueOr(T fallback) && { return ok() ? std::get<0>(std::move(state_)) : std::move(fallback); }

  // The error; an empty one (no text) on a successful result, so that a message built from it never throws.
  const Error& error() const& { return ok() ? noError() : std::get<1>(state_); }
  Error error() && { return ok() ? Error() : std::get<1>(std::move(state_)); }

private:
  void check() const {
    if (!ok()) throw LoadError(std::get<1>(state_));
  }
  std::variant<T, Error> state_;
};

// Success, or the Error that kept it from succeeding.
template <>
class [[nodiscard]] Result<void> {
public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  // Throws the LoadError carrying the error, as Result<T>::value() does.
  void value() const {
    if (error_) throw LoadError(*error_);
  }
  // As Result<T>::error().
  const Error& error() const& { return error_ ? *error_ : noError(); }
  Error error() && { return error_ ? std::move(*error_) : Error(); }

private:
  std::optional<Error> error_;
};

// Runs `read` (which may throw LoadError, as the readers do) and gives its value, or the error it threw. Any
// other std::exception on the way (a file system error, memory running out while reading) is that read's
// failure too, its what() the error's text.
template <class F>
auto tryLoad(F&& read) -> Result<std::invoke_result_t<F&>> {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      read();
      return {};
    } else {
      return read();
    }
  } catch (const LoadError& e) {
    return e.error();
  } catch (const std::exception& e) {
    return Error(e.what());
  }
}

}  // namespace rc
