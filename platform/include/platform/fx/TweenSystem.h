#pragma once
// TweenSystem: the tween service. Moves objects to a point over a time with an easing curve and a loop mode,
// advanced once per frame in the animate phase (after every lateUpdate) by the frame's game time.
//
//   engine.service<TweenSystem>()->moveTo(obj, x, y, z, isLocal, Ease::QuadIn, TweenLoop::Once, 2.0f);
//
// The start point is the object's position when the move is asked for (its local position for a local move,
// else its world position). Loop modes:
//   Once      start → target, then the tween ends with the object exactly on the target
//   Repeat    start → target, then again from the start, for ever
//   PingPong  start → target → start → ..., the way back being the way out played backwards
// A new move of an object replaces its running one. A tween pauses while its object is inactive and ends when the
// object is destroyed. A duration of 0 or less puts the object on the target at the next advance and ends.
// Main thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/fx/Easing.h"

namespace rc {

class Engine;
class SceneObject;

enum class TweenLoop { Once = 0, Repeat = 1, PingPong = 2 };

// Names and numbers for enum fields in scene files ("Once" = 0, "Repeat" = 1, "PingPong" = 2).
const std::vector<std::pair<std::string, int>>& tweenLoopNames();

class TweenSystem : public Service {
public:
  using TweenId = uint64_t;

  // The target is world coordinates, or the parent's local coordinates when `isLocal`. Returns the tween's id.
  TweenId moveTo(SceneObject& object, Vec3 target, bool isLocal, Ease curve, TweenLoop loop, float duration);
  // The same with the target's coordinates first, in the order a level object passes them.
  TweenId moveTo(SceneObject& object, float x, float y, float z, bool isLocal, Ease curve, TweenLoop loop,
                 float duration) {
    return moveTo(object, Vec3{x, y, z}, isLocal, curve, loop, duration);
  }

  void stop(TweenId id);
  void stopAll(const SceneObject& object);
  bool isMoving(const SceneObject& object) const;
  int activeCount() const;

  // Advances every tween by `seconds` (the animate phase passes the frame's scaled delta).
  void advance(float seconds);
  void animate(Engine& engine) override;

private:
  struct Tween {
    TweenId id;
    Ref<SceneObject> object;
    Vec3 start;
    Vec3 target;
    bool isLocal;
    Ease curve;
    TweenLoop loop;
    float duration;
    double elapsed = 0;
    bool done = false;
  };
  void apply(Tween& t);

  std::vector<Tween> tweens_;
  TweenId nextId_ = 0;
};

}  // namespace rc
