#pragma once
// GyroHandle: the game's handle on the device gyroscope, taken from the engine's Input. It reads the attitude
// that the Gyroscope service (or a test) feeds into Input every frame; enabling it is the user's statement that it
// follows the attitude from now on. An empty handle (default) reads "not supported" and the identity.
// Copyable; it does not own the Input, which outlives every scene (it belongs to the Engine). Main thread only.
#include "platform/core/Math.h"

namespace rc {

class Input;

class GyroHandle {
public:
  GyroHandle() = default;
  explicit GyroHandle(const Input& input) : input_(&input) {}

  explicit operator bool() const { return input_ != nullptr; }
  bool supported() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }
  // The device attitude as a rotation (the identity when there is none).
  Quat attitude() const;

private:
  const Input* input_ = nullptr;
  bool enabled_ = false;
};

}  // namespace rc
