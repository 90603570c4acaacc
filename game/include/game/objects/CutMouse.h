#pragma once
// CutMouse: turns a dragged primary pointer into chain cuts. Every frame while the pointer is held after going
// down, it casts a 2D ray from the previous pointer point to the current one (world points on the level plane,
// through the main camera) and cuts the first shape it meets, if that is a chain part (Chain::CutMe): one part
// per frame at most along a fast swipe. A two-point polyline drawer on the same object, found at start, shows
// the trail; after release the trail collapses to a point.
//
// A press that cut a chain part is a swipe, not an aim: cutThisPress() says so until the next press, and the
// HUD asks it on the release so that the cut does not also fire a shot. A press made while game time stands
// still (a panel up) starts no swipe.
#include "game/core/SwipeCutter.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class PolylineDrawer;
}

class CutMouse : public SwipeCutter {
public:
  bool cutOn = false;     // a swipe is in progress
  rc::Vec3 oldMouse;      // z always 0
  rc::Vec3 currentMouse;  // z always 0

  // Whether the press now held, or the one just released, cut a chain part.
  bool cutThisPress() const override { return cut_; }

  void start() override;
  void update() override;

private:
  bool cut_ = false;
  rc::Vec3 pointerWorld() const;
  rc::Ref<rc::PolylineDrawer> trail_;
};
