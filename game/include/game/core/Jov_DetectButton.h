#pragma once
// Jov_DetectButton: moves a marker to the finger while the primary pointer is held over the shoot area
// (the same 3D ray test as Jov_HUD), on the level plane.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Jov_DetectButton : public rc::Component {
public:
  rc::Ref<rc::SceneObject> Cursor;  // the marker moved to the touch point

  void update() override;
};
