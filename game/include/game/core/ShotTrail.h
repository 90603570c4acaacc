#pragma once
// ShotTrail: the fading line a shot leaves behind it. Visual only: no body, no collider, no random numbers,
// and nothing the game's rules read.
//
// BulletScript makes one for each projectile when it is enabled (ShotTrail::follow). The trail lives on an
// object of its own at the scene's root, not on the projectile, so that it outlives it: while the shot flies
// the trail samples the shot's position once a frame (lateUpdate, after physics and every update) and takes
// the shot's centre at each bounce (bend, from BulletScript's collision hook), so the line bends exactly
// where the shot bounced, and keeps the last `length` seconds of path; once the shot is gone
// (destroyed, or switched off) the line stays where it is and fades out over `fadeTime`, then the trail
// destroys its own object. A step longer than kJump in one frame is a jump (a portal, code moving the shot),
// not a flight: the path before it is dropped, so no line joins the two places.
//
// The points live in buffers reserved for kCapacity points when the trail is made, so following and fading
// never allocate in them (the line's own drawing buffers grow only while the line is getting longer).
// Times are game time (a frozen game freezes the trail). Main thread only.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class PolylineDrawer;
}

class ShotTrail : public rc::Component {
public:
  rc::Ref<rc::SceneObject> target;            // the shot followed; empty or gone once it ended
  float length = 0.22f;                       // seconds of path kept behind the shot
  float fadeTime = 0.45f;                     // seconds from the shot's end to the trail's
  float width = 0.14f;                        // world units, at the shot's end of the line
  rc::Color color{1.0f, 0.55f, 0.2f, 0.95f};  // at the shot; the far end fades to transparent

  static constexpr int kCapacity = 96;      // points kept at most (oldest dropped first)
  static constexpr float kJump = 4;         // world units in one frame beyond which the shot jumped
  static constexpr int kSortingOrder = 14;  // just behind the projectile's sprite (15)

  // Makes a trail object at the scene's root that follows `shot` from now on. Allowed inside a frame.
  static ShotTrail& follow(rc::SceneObject& shot);

  // A point the shot passed between two frames: where it bounced (its centre at the impact). Ignored once the
  // shot has ended.
  void bend(rc::Vec3 at);

  // The line's points, oldest first (world units).
  int pointCount() const { return static_cast<int>(points_.size()); }
  rc::Vec3 point(int i) const { return points_[static_cast<size_t>(i)].at; }
  // Whether the shot has ended, and the trail's opacity now (1 while the shot flies, falling to 0).
  bool fading() const { return endedAt_ >= 0; }
  float opacity() const { return opacity_; }

  void awake() override;
  void lateUpdate() override;

private:
  struct Point {
    rc::Vec3 at;
    double time;
  };
  void record(rc::Vec3 at, double now);
  void show();
  std::vector<Point> points_;
  double endedAt_ = -1;  // game time the shot was found gone; < 0 while it flies
  float opacity_ = 1;
  rc::PolylineDrawer* line_ = nullptr;  // on this object; owned by it
};
