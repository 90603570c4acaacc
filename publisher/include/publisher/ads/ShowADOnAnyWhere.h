#pragma once
// ShowADOnAnyWhere: dropped into a scene, it hooks every button and toggle of the loaded scenes (active or not)
// to the anywhere ad, once, when it starts. Widgets that appear later are not hooked; the listeners live as
// long as their widgets. It works beside the button ad registry: a click can ask for the anywhere ad twice.
#include "platform/core/Component.h"

class ShowADOnAnyWhere : public rc::Component {
public:
  void start() override;
  // Editor set-up: placement reset, object named "ShowADOnAnyWhere".
  void reset() override;
};
