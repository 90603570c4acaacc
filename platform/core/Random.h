#pragma once
// Random: the engine's one source of random numbers, so that a run seeded the same way plays the same way
// (the scenario runner and the solver seed it). Main thread only.
#include <cstdint>
#include <random>

namespace rc {

class Random {
public:
  explicit Random(uint64_t seed = 5489u) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // A float in [min, max] (max included, as level authors expect of a range).
  float range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(gen_);
  }
  // A whole number in [min, max) (max excluded); min when the range is empty.
  int rangeInt(int min, int max) {
    if (max <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
  }
  float value01() { return range(0.0f, 1.0f); }

private:
  std::mt19937_64 gen_;
};

}  // namespace rc
