/*
 * Simulates and draws a cable between two port objects and runs a charge along it. start spaces
 * the points evenly, relaxes them and draws them; fixedUpdate then repeats UpdateRope and
 * drawPoints on every physics step. HasPower starts the charge, and update advances chargePercent,
 * recolours the cable and paints the end port on arrival. WireSwitch polls chargePercent to learn
 * when that happens.
 */
#include "game/objects/Rope.h"

#include <algorithm>
#include <string>

#include "game/core/AuthoredRefs.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/render/SpriteRenderer.h"

namespace {
rc::Color opaque(rc::Color c) { return {c.r, c.g, c.b, 1}; }
}  // namespace

void Rope::start() {
  if (numPoints < 2) {
    // Even spacing divides by numPoints − 1: two points is the smallest cable there is.
    rc::Log::error("Rope on '" + name() + "': numPoints " + std::to_string(numPoints) +
                   " is below 2; the cable is drawn with 2 points");
    numPoints = 2;
  }
  drawer_ = getComponent<rc::PolylineDrawer>();
  if (rc::PolylineDrawer* d = drawer_.get()) {
    d->startColor = deadWireCol;
    d->endColor = deadWireCol;
    d->setPositionCount(numPoints);
  } else {
    rc::Log::error("Rope on '" + name() + "': no PolylineDrawer on the object; the cable is not drawn");
  }
  // Sized before the port check, so points has numPoints entries even when a port is missing.
  points.assign(static_cast<size_t>(numPoints), rc::Vec2{});
  if (!portsReady()) return;
  rc::Vec2 a = portPosition(startT), b = portPosition(endT);
  // Five points get the fractions 0, 0.25, 0.5, 0.75 and 1, which puts the first and last exactly
  // on the ports.
  for (int i = 0; i < numPoints; ++i) points[i] = a + (b - a) * (static_cast<float>(i) / (numPoints - 1));
  // Lets the cable sag before it is first drawn; how far depends on deltaTime at this moment,
  // since each pass scales with it.
  for (int n = 0; n < kSettleRelaxations; ++n) UpdateRope();
  drawPoints();  // the first frame may come before the first physics step
}

float Rope::portDistance() const {
  if (!startT || !endT) return 0;
  return rc::Vec2::distance(portPosition(startT), portPosition(endT));
}

// Maps port distance linearly to a force: with dstMin 2, dstMax 6 and ports 3 apart, t is 0.25, a
// quarter of the way from forceMin to forceMax. Equal limits would divide by zero, so t stays 0
// and forceMin holds.
float Rope::strength() const {
  float t = 0;
  if (dstMax != dstMin) t = rc::clamp01((portDistance() - dstMin) / (dstMax - dstMin));
  return forceMin + (forceMax - forceMin) * t;
}

// Pins the end points to the ports, then moves the inner points in k sub-steps of pull and fall. A
// cable of two points has no inner ones, so just its ends move.
void Rope::UpdateRope() {
  if (points.size() < 2 || !portsReady()) return;
  const float s = strength();
  const float dt = engine().clock().deltaTime();
  const size_t last = points.size() - 1;
  points[0] = portPosition(startT);
  points[last] = portPosition(endT);
  // Tested after the ends are pinned, so they follow the ports even with k at 0; it also guards
  // the division below.
  if (k <= 0) return;
  const float step = dt / static_cast<float>(k);
  // A displacement, not a velocity: no speed is carried over, and the k sub-steps add up to a drop
  // of kGravity × dt whatever k is.
  const rc::Vec2 fall{0, -kGravity * step};
  for (int n = 0; n < k; ++n) {
    // In place: point i already sees the moved point i − 1. A zero-length difference adds nothing.
    for (size_t i = 1; i < last; ++i) {
      // The bracket is twice the way to the neighbours' midpoint: a point at height 3 between 4
      // and 6 gets 1 + 3 = 4, and the midpoint is 2 away. If 2 × s × step exceeds 1, the point
      // jumps past the midpoint.
      rc::Vec2 d = ((points[i - 1] - points[i]) + (points[i + 1] - points[i])) * s;
      points[i] += d * step;
    }
    for (size_t i = 1; i < last; ++i) points[i] += fall;
  }
}

void Rope::fixedUpdate() {
  UpdateRope();
  drawPoints();
}

void Rope::drawPoints() {
  rc::PolylineDrawer* d = drawer_.get();
  if (!d) return;
  // The drawer's count can differ from the cable's, and the smaller one keeps both inside their
  // range.
  const int n = std::min(d->positionCount(), static_cast<int>(points.size()));
  for (int i = 0; i < n; ++i) d->setPosition(i, {points[i].x, points[i].y, kDrawZ});
}

void Rope::update() {
  // With chargeTime 2 and frames of 0.1 s, each frame adds 0.05, so the charge arrives after about
  // 20 frames; from then on update returns here.
  if (!charging || chargePercent >= 1) return;
  // A zero (or negative) charge time charges at once instead of dividing by it.
  if (chargeTime > 0) chargePercent += engine().clock().deltaTime() / chargeTime;
  else chargePercent = 1;
  if (rc::PolylineDrawer* d = drawer_.get()) {
    // Fixed mode gives a sharp front rather than a blend: at 0.3 the first 30% of the cable is
    // powered and the rest dead.
    d->gradient.mode = rc::GradientMode::Fixed;
    // Key times stay in 0..1: on the last frame the front sits on the end, powered key first, so the whole
    // cable reads powered.
    d->gradient.keys = {{std::min(chargePercent, 1.0f), opaque(poweredWireCol)}, {1, opaque(deadWireCol)}};
  }
  // Reached at most once per charge, because chargePercent was still below 1 on entry.
  if (chargePercent >= 1) paintPort(endT, poweredPortCol);
}

// Colours the start port and tints the cable at once, and leaves the moving front to update.
// chargePercent is not reset, so a call after a full charge does not run the front again.
void Rope::HasPower() {
  paintPort(startT, poweredPortCol);
  if (rc::PolylineDrawer* d = drawer_.get()) d->materialColor = poweredWireCol;
  charging = true;
}

// Touches only the drawer's end colours; the charge state, gradient and ports keep their values.
void Rope::PowerDone() {
  if (rc::PolylineDrawer* d = drawer_.get()) {
    d->startColor = deadWireCol;
    d->endColor = deadWireCol;
  }
}

// SetMin and SetMax take the present port distance as a limit for strength; with a port unset,
// that distance is 0.
void Rope::SetMin() { dstMin = portDistance(); }
void Rope::SetMax() { dstMax = portDistance(); }

// UpdateRope asks on every physics step, so warnedPorts_ holds the log to one error. If both ports
// are missing, startT is the one named.
bool Rope::portsReady() {
  if (startT && endT) return true;
  if (!warnedPorts_)
    rc::Log::error("Rope on '" + name() + "': " + (startT ? "endT" : "startT") +
                   " names no port object; the cable does not move");
  warnedPorts_ = true;
  return false;
}

rc::Vec2 Rope::portPosition(const rc::Ref<rc::SceneObject>& port) const {
  rc::SceneObject* o = port.get();
  return o ? o->placement().position().xy() : rc::Vec2{};
}

void Rope::paintPort(const rc::Ref<rc::SceneObject>& port, rc::Color color) {
  if (rc::SceneObject* o = port.get())
    if (auto* sprite = o->getComponent<rc::SpriteRenderer>()) sprite->color = color;
}

RC_REGISTRATION(Rope) {
  types.component<Rope, Settling>("Rope")
      .field("poweredWireCol", &Rope::poweredWireCol,
             "cable colour where the charge has arrived; its tint once powered")
      .field("deadWireCol", &Rope::deadWireCol, "cable colour without power")
      .field("poweredPortCol", &Rope::poweredPortCol, "a port's colour once powered")
      .field("startT", &Rope::startT, "start port: the first point follows its world (x, y)")
      .field("endT", &Rope::endT, "end port: the last point follows its world (x, y)")
      .field("numPoints", &Rope::numPoints, "cable points, ends included (at least 2)")
      .field("forceMax", &Rope::forceMax, "strength when the ports are dstMax or farther apart")
      .field("forceMin", &Rope::forceMin, "strength when the ports are dstMin or closer")
      .field("dstMin", &Rope::dstMin, "port distance (world units) at or below which forceMin holds")
      .field("dstMax", &Rope::dstMax, "port distance (world units) at or beyond which forceMax holds")
      .field("k", &Rope::k, "relaxation sub-steps per UpdateRope")
      .field("chargeTime", &Rope::chargeTime, "seconds of game time for the front to run start → end")
      .field("charging", &Rope::charging, "the charge front is running (state)")
      .field("chargePercent", &Rope::chargePercent, "0 → 1 (a little beyond on the last frame)")
      .message("HasPower", &Rope::HasPower)
      .message("PowerDone", &Rope::PowerDone)
      .message("SetMin", &Rope::SetMin)
      .message("SetMax", &Rope::SetMax)
      .check([](Rope& r) {
        // The cable's points are spaced by 1 / (numPoints − 1).
        if (r.numPoints < 2) throw rc::LoadError("numPoints must be at least 2, not " + std::to_string(r.numPoints));
        authoredrefs::requireBeside<rc::PolylineDrawer>(r, "PolylineDrawer");
      });
}
