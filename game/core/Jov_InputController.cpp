#include "game/core/Jov_InputController.h"

float Jov_InputController::Vertical = 0;
rc::Vec3 Jov_InputController::PointerPos{0, 0, 0};
