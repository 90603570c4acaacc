#pragma once
// Jov_OpenDoors: a door pair. Once `OpenDoor` is set (by DoorTriggerScript on the same object), every frame
// each leaf's local scale becomes (1, y', 1), where y' moves the leaf's y scale toward 0 by the factor
// frame time × 10 (at most 1) — DoorDown first, then DoorUp. The leaves shrink toward their pivots (put the
// pivot at the hinge end), losing about a sixth of their remaining height per frame at 60 frames per second,
// and never grow back. Both leaves are required.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Jov_OpenDoors : public rc::Component {
public:
  rc::Ref<rc::SceneObject> DoorUp;    // upper leaf
  rc::Ref<rc::SceneObject> DoorDown;  // lower leaf
  bool OpenDoor = false;              // true once the doors are opening; never cleared

  static constexpr float kOpenRate = 10;  // per second

  void start() override;
  void update() override;

private:
  bool ready_ = false;
};
