#include "game/core/ShotTrail.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/PolylineDrawer.h"

ShotTrail& ShotTrail::follow(rc::SceneObject& shot) {
  rc::SceneObject& o = shot.engine().createObject("ShotTrail");
  o.placement().setPosition(shot.placement().position());
  ShotTrail& trail = o.addComponent<ShotTrail>();
  trail.target = &shot;
  // The shot's first place, so a shot that ends in its first frame still leaves its start behind.
  trail.record(shot.placement().position(), shot.engine().clock().time());
  return trail;
}

void ShotTrail::awake() {
  points_.reserve(kCapacity);
  line_ = &object().addComponent<rc::PolylineDrawer>();
  line_->positions.reserve(kCapacity);
  line_->sortingOrder = kSortingOrder;
  line_->useWorldSpace = true;
}

void ShotTrail::record(rc::Vec3 at, double now) {
  if (!points_.empty()) {
    const float step = rc::Vec2::distance(points_.back().at.xy(), at.xy());
    if (step > kJump) points_.clear();  // jumped: never draw a line across the gap
    else if (step < 1e-4f) {
      points_.back().time = now;  // resting: the same point, younger
      return;
    }
  }
  if (points_.size() >= static_cast<size_t>(kCapacity)) points_.erase(points_.begin());
  points_.push_back({at, now});
}

void ShotTrail::bend(rc::Vec3 at) {
  if (endedAt_ < 0) record(at, engine().clock().time());
}

void ShotTrail::lateUpdate() {
  rc::Engine& e = engine();
  const double now = e.clock().time();
  rc::SceneObject* shot = endedAt_ < 0 ? target.get() : nullptr;
  if (shot && shot->activeInHierarchy()) {
    // A shot destroyed this frame is still where it ended: that place is the line's last point.
    record(shot->placement().position(), now);
    const double cutoff = now - length;
    size_t drop = 0;  // a point goes once the one after it is also older than `length`
    while (drop + 2 < points_.size() && points_[drop + 1].time < cutoff) ++drop;
    if (drop > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
    if (shot->pendingDestroy()) endedAt_ = now;
    opacity_ = 1;
  } else {
    if (endedAt_ < 0) endedAt_ = now;
    target = nullptr;
    const double t = fadeTime > 0 ? (now - endedAt_) / fadeTime : 1;
    opacity_ = static_cast<float>(std::clamp(1 - t, 0.0, 1.0));
    if (opacity_ <= 0 && !object().pendingDestroy()) e.destroy(object());
  }
  show();
}

void ShotTrail::show() {
  if (!line_) return;
  line_->positions.clear();
  for (const Point& p : points_) line_->positions.push_back(p.at);
  line_->width = width;
  line_->endColor = color;
  line_->startColor = rc::Color{color.r, color.g, color.b, 0};
  line_->materialColor = rc::Color{1, 1, 1, opacity_};
}

RC_REGISTRATION(ShotTrail) {
  types.component<ShotTrail>("ShotTrail")
      .field("target", &ShotTrail::target, "the shot followed; empty or gone once it ended")
      .field("length", &ShotTrail::length, "seconds of path kept behind the shot")
      .field("fadeTime", &ShotTrail::fadeTime, "seconds from the shot's end to the trail's")
      .field("width", &ShotTrail::width, "world units, at the shot's end of the line")
      .field("color", &ShotTrail::color, "at the shot; the far end fades to transparent");
}
