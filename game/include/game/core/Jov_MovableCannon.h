#pragma once
// Jov_MovableCannon: slides a cannon sideways by the class-wide input value Jov_InputController::Vertical.
// Every frame CannonObject's local x becomes Vertical × CannonMoveLimit (its local y and z stay). Nothing in
// the game writes Vertical, so the cannon sits at local x 0 of its parent: a level moves it by moving that
// parent (a carriage, a lift). CannonObject is required (see Jov_CannonController for how that is refused).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameManager;

class Jov_MovableCannon : public rc::Component {
public:
  rc::Ref<rc::SceneObject> CannonObject;  // the cannon that slides
  float CannonMoveLimit = 0;              // sideways offset per unit of Vertical, world units
  rc::Ref<GameManager> gameManager;       // found by type at start

  void start() override;
  void update() override;

private:
  bool ready_ = false;
};
