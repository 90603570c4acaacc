#pragma once
// Jov_move: the spinner. Every frame it turns its object by RotationSpeed × frame time degrees about the
// object's own x, y and z axes (game time, so it stands still while the game is paused). It never translates.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Jov_move : public rc::Component {
public:
  rc::Vec3 RotationSpeed{0, 0, 0};  // degrees per second about the own x, y and z axes

  void update() override;
};
