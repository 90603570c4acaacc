#pragma once
// Jov_ElectricCurrent: a current that a trigger object cuts. On an object with a trigger collider; a collider
// whose object name contains "Trigger" entering it deactivates Electriceffect (for good). Shots do nothing
// here: the power switch (PowerOffScript) is what a shot turns off. Electriceffect is required.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Jov_ElectricCurrent : public rc::Component {
public:
  rc::Ref<rc::SceneObject> Electriceffect;  // the electric effect that is switched off

  void start() override;
  void onTriggerEnter(rc::Collider& other) override;

private:
  bool ready_ = false;
};
