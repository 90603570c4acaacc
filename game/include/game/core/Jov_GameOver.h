#pragma once
// Jov_GameOver: on the loss panel. Each time the panel is shown it switches the object named "Shoot" off,
// which ends aiming.
#include "platform/core/Component.h"

class Jov_GameOver : public rc::Component {
public:
  void onEnable() override;
};
