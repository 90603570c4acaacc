/*
 * Keeps two input values as statics, one shared copy each, starting at zero; Jov_MovableCannon
 * reads Vertical.
 */
#include "game/core/Jov_InputController.h"

#include "platform/core/TypeRegistry.h"

float Jov_InputController::Vertical = 0;
rc::Vec3 Jov_InputController::PointerPos{0, 0, 0};

RC_REGISTRATION(Jov_InputController) { types.component<Jov_InputController>("Jov_InputController"); }
