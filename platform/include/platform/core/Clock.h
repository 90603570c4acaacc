#pragma once
// Clock: the frame's times. Owned by the Engine; read by everyone, advanced only by Engine::frame().
//
// Game time is scaled by timeScale (0 freezes game time, fixed steps and game-time waits). Real time is the
// wall clock in a window and advances by the fixed frame time headless, so headless runs are deterministic;
// both advance by the frame's real delta clamped to kMaxDeltaTime, and neither while the app is away from the
// player or on its first frame back (AppLifecycle).
// All values are seconds.
#include <cstdint>

namespace rc {

class Clock {
public:
  double time() const { return time_; }  // game time since start
  double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
  double realTime() const { return realTime_; }  // real time since start
  // Scaled delta of this frame; inside fixedUpdate and physics, the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Any non-negative scale; negative values are taken as 0.
  void setTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  void setFixedDeltaTime(float step) {
    if (step > 0) fixedDeltaTime_ = step;
  }

  // Longest real frame taken into account, by both clocks: a longer stall (a debugger, a dragged window)
  // counts as this much game time and this much real time, so physics does not spiral and real-time waits
  // do not all come due at once. Across a stall, real time therefore lags the wall clock.
  static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

private:
  friend class Engine;
  friend class EngineDetail;
  double time_ = 0;
  double levelLoadTime_ = 0;
  double realTime_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  double fixedAccumulator_ = 0;
  uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace rc
