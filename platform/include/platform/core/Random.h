#pragma once
// Random: the engine's one source of random numbers, so that a run seeded the same way plays the same way
// (the scenario runner and the solver seed it, a recording stores its seed). Main thread only.
//
// The same seed gives the same numbers on every platform: the generator is std::mt19937_64, whose output the
// C++ standard fixes bit for bit, and the numbers are made from its 64-bit outputs by this class's own mapping
// (the standard's distributions are not fixed: libstdc++ and libc++ turn the same bits into other numbers).
// The mapping, which the tests pin with a table of first values:
//   bits()            the generator's next output
//   range(min, max)   u = bits() >> 40 (24 bits, 0..2^24−1);  min + u·(max − min) / (2^24 − 1), computed in
//                     double and rounded to float once (so it is the same with or without fused multiply-add),
//                     kept within [min, max]; min when max <= min
//   rangeInt(min, max)  n = max − min; x = bits(), drawn again while x >= 2^64 − (2^64 mod n) (no bias);
//                     min + x mod n; min when n <= 1
//   value01()         range(0, 1)
#include <cstdint>
#include <random>

namespace rc {

class Random {
public:
  explicit Random(uint64_t seed = 5489u) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // The generator's next 64 bits.
  uint64_t bits() { return gen_(); }
  // A float in [min, max] (max included, as level authors expect of a range).
  float range(float min, float max);
  // A whole number in [min, max) (max excluded); min when the range is empty.
  int rangeInt(int min, int max);
  float value01() { return range(0.0f, 1.0f); }

private:
  std::mt19937_64 gen_;
};

}  // namespace rc
