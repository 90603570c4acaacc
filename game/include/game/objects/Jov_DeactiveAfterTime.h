#pragma once
// Jov_DeactiveAfterTime: every frame, once `t` is greater than Timetodeactive, its object switches itself off.
// Nothing in the game advances `t`: a scene mechanism (an animation of the field, a binding) may set it.
#include "platform/core/Component.h"

class Jov_DeactiveAfterTime : public rc::Component {
public:
  float Timetodeactive = 1;  // the threshold
  float t = 0;               // the value compared with it; settable from outside

  void update() override;
};
