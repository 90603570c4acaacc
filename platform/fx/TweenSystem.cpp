/*
 * Moves scene objects toward targets over time. moveTo records a tween, and advance, run from
 * animate with the frame's time, ages each one and has apply place its object. Stopping or
 * finishing only sets done; advance erases the marked entries at its end, so the queries have to
 * skip them until then.
 */
#include "platform/fx/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace rc {

const std::vector<std::pair<std::string, int>>& tweenLoopNames() {
  static const std::vector<std::pair<std::string, int>> names = {{"Once", 0}, {"Repeat", 1}, {"PingPong", 2}};
  return names;
}

// An object follows one tween at a time: older ones are stopped first, and the new one starts from
// wherever the object stands now, measured in the same space (local or world) as the target.
TweenSystem::TweenId TweenSystem::moveTo(SceneObject& object, Vec3 target, bool isLocal, Ease curve, TweenLoop loop,
                                         float duration) {
  stopAll(object);
  Tween t;
  t.id = ++nextId_;
  t.object.reset(&object);
  t.start = isLocal ? object.placement().localPosition() : object.placement().position();
  t.target = target;
  t.isLocal = isLocal;
  t.curve = curve;
  t.loop = loop;
  // An infinite or NaN duration becomes 0, which apply treats as a jump to the target on the next
  // advance.
  t.duration = std::isfinite(duration) ? duration : 0;
  tweens_.push_back(t);
  return t.id;
}

void TweenSystem::stop(TweenId id) {
  for (auto& t : tweens_)
    if (t.id == id) t.done = true;
}

void TweenSystem::stopAll(const SceneObject& object) {
  for (auto& t : tweens_)
    if (t.object.get() == &object) t.done = true;
}

bool TweenSystem::isMoving(const SceneObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return !t.done && t.object.get() == &object; });
}

int TweenSystem::activeCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.done && t.object; }));
}

void TweenSystem::apply(Tween& t) {
  float progress;
  if (t.duration <= 0) {
    progress = 1;
    t.done = true;
  } else {
    // With a duration of 2 and 3.5 elapsed, cycles is 1.75: Once clamps it to 1 and ends, Repeat
    // uses 0.75 of the curve, and PingPong is on its way back at 2 - 1.75 = 0.25. Repeat and
    // PingPong don't end by themselves here.
    double cycles = t.elapsed / t.duration;
    switch (t.loop) {
      case TweenLoop::Once:
        if (cycles >= 1) {
          cycles = 1;
          t.done = true;
        }
        progress = ease(t.curve, static_cast<float>(cycles));
        break;
      case TweenLoop::Repeat: progress = ease(t.curve, static_cast<float>(cycles - std::floor(cycles))); break;
      case TweenLoop::PingPong:
      default: {
        double phase = std::fmod(cycles, 2.0);
        progress = ease(t.curve, static_cast<float>(phase <= 1 ? phase : 2 - phase));
        break;
      }
    }
  }
  Vec3 p = t.start + (t.target - t.start) * progress;
  // Assigns the target itself, as start + (target - start) can round to a slightly different
  // position.
  if (t.done && t.duration <= 0) p = t.target;
  SceneObject& o = *t.object.get();
  if (t.isLocal) o.placement().setLocalPosition(p);
  else o.placement().setPosition(p);
}

void TweenSystem::advance(float seconds) {
  // Index loop: nothing called from here adds tweens, but keep it robust to a push_back all the same.
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    if (t.done) continue;
    SceneObject* o = t.object.get();
    if (!o || o->pendingDestroy()) {
      t.done = true;
      continue;
    }
    // Time doesn't accumulate while the object is inactive, so the tween resumes where it paused
    // instead of skipping ahead.
    if (!o->activeInHierarchy()) continue;
    t.elapsed += seconds;
    apply(t);
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

void TweenSystem::animate(Engine& engine) { advance(engine.clock().deltaTime()); }

}  // namespace rc
