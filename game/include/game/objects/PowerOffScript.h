#pragma once
// PowerOffScript: the power switch. On an object with a trigger collider; a shot ("Laser" in the other
// collider's object name) passing through it deactivates Electriceffect, iron_pin1 and iron_pin2, in that
// order, for good. Nothing else switches it. All three objects are required.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PowerOffScript : public rc::Component {
public:
  rc::Ref<rc::SceneObject> Electriceffect;  // the electric effect that is switched off
  rc::Ref<rc::SceneObject> iron_pin1;       // pins deactivated with it
  rc::Ref<rc::SceneObject> iron_pin2;

  void start() override;
  void onTriggerEnter(rc::Collider& other) override;

private:
  bool ready_ = false;
};
