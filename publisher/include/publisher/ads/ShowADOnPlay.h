#pragma once
// ShowADOnPlay: dropped into a scene, it hooks every button and toggle of the loaded scenes (active or not) to
// the gameplay ad, once, when it starts. Widgets that appear later are not hooked; the listeners live as long
// as their widgets.
#include "platform/core/Component.h"

class ShowADOnPlay : public rc::Component {
public:
  void start() override;
  // Editor set-up: placement reset, object named "ShowADOnPlay".
  void reset() override;
};
