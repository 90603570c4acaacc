#pragma once
// SwipeCutter: a level's swipe cutter. The HUD asks it whether the press being released cut something: such a
// press is a swipe, not an aim, and must not fire the gun.
#include "platform/core/Component.h"

class SwipeCutter : public rc::Component {
public:
  // The press being released (or the last one) cut something; true until the next press begins.
  virtual bool cutThisPress() const = 0;
};
