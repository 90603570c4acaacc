/*
 * Gives the two shared input values their zeroed storage, one copy per thread.
 */
#include "game/core/Jov_InputController.h"

thread_local float Jov_InputController::Vertical = 0;
thread_local rc::Vec3 Jov_InputController::PointerPos{0, 0, 0};
