#pragma once
// CutMouse: turns a dragged primary pointer into chain cuts. Every frame while the pointer is held after going
// down, it casts a 2D ray from the previous pointer point to the current one (world points on the level plane,
// through the main camera) and cuts the first shape it meets, if that is a chain part (Chain::CutMe): one part
// per frame at most along a fast swipe. A two-point polyline drawer on the same object, found at start, shows
// the trail; after release the trail collapses to a point.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class PolylineDrawer;
}

class CutMouse : public rc::Component {
public:
  bool cutOn = false;      // a swipe is in progress
  rc::Vec3 oldMouse;       // z always 0
  rc::Vec3 currentMouse;   // z always 0

  void start() override;
  void update() override;

private:
  rc::Vec3 pointerWorld() const;
  rc::Ref<rc::PolylineDrawer> trail_;
};
