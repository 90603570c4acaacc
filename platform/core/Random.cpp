#include "platform/core/Random.h"

namespace rc {

float Random::range(float min, float max) {
  if (!(max > min)) return min;
  constexpr double kTop = 16777215.0;  // 2^24 − 1: u/kTop reaches 1, so max itself can come out
  const double u = static_cast<double>(bits() >> 40);
  // Multiply, divide, add: the addition's operand is a quotient, so no compiler may fuse it into a
  // multiply-add (which would round once less on machines that have one), and each step rounds the same way
  // on every IEEE machine; the float is rounded once, at the end.
  const double span = static_cast<double>(max) - static_cast<double>(min);
  const float out = static_cast<float>(static_cast<double>(min) + u * span / kTop);
  return out < min ? min : (out > max ? max : out);
}

int Random::rangeInt(int min, int max) {
  const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
  if (span <= 1) return min;
  const uint64_t n = static_cast<uint64_t>(span);
  // 2^64 mod n, in 64-bit arithmetic: (2^64 − n) mod n.
  const uint64_t rest = (0 - n) % n;
  uint64_t x = bits();
  while (x >= 0 - rest && rest != 0) x = bits();
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(x % n));
}

}  // namespace rc
