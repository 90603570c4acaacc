#pragma once
// Timing the game's frame against bare Box2D's, frame by frame: each frame of each side timed on its own, the
// order of the two alternating (so neither always runs on the other's warm cache), and the medians and 95th
// percentiles of both.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

// The value at quantile `q` (0..1) of `v`, by rank (0 when empty).
inline double quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t rank = static_cast<size_t>(q * static_cast<double>(v.size()) + 0.999999);
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

struct PairedFrames {
  std::vector<double> game, bare;  // µs a frame

  // `frames` pairs: `gameFrame()` and `bareFrame()` each timed, game first on even frames, bare first on odd.
  // `afterGame` runs after each timed game frame, untimed (what the bare side must learn of the game's frame).
  template <class Game, class AfterGame, class Bare>
  void run(int frames, Game&& gameFrame, AfterGame&& afterGame, Bare&& bareFrame) {
    using Clock = std::chrono::steady_clock;
    auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    game.reserve(game.size() + static_cast<size_t>(frames));
    bare.reserve(bare.size() + static_cast<size_t>(frames));
    auto timeGame = [&] {
      const auto t = Clock::now();
      gameFrame();
      game.push_back(micros(Clock::now() - t));
      afterGame();
    };
    auto timeBare = [&] {
      const auto t = Clock::now();
      bareFrame();
      bare.push_back(micros(Clock::now() - t));
    };
    for (int f = 0; f < frames; ++f) {
      if (f % 2 == 0) {
        timeGame();
        timeBare();
      } else {
        timeBare();
        timeGame();
      }
    }
  }
  double gameMedian() const { return quantile(game, 0.5); }
  double bareMedian() const { return quantile(bare, 0.5); }
  double gameP95() const { return quantile(game, 0.95); }
  double bareP95() const { return quantile(bare, 0.95); }
  double ratioMedian() const { return bareMedian() > 0 ? gameMedian() / bareMedian() : 0; }
  double ratioP95() const { return bareP95() > 0 ? gameP95() / bareP95() : 0; }
};

}  // namespace bench
