/*
 * Forwards every call straight to the chain it refers to and keeps no copy, so a speed set here
 * changes the chain's own field at once.
 */
#include "game/objects/ChainController.h"

#include "game/objects/Chain.h"

float ChainController::coilASpeed() const { return chain_.coilASpeed; }
void ChainController::coilASpeed(float speed) { chain_.coilASpeed = speed; }
float ChainController::coilBSpeed() const { return chain_.coilBSpeed; }
void ChainController::coilBSpeed(float speed) { chain_.coilBSpeed = speed; }
void ChainController::snapOffA() { chain_.snapOffA(); }
void ChainController::snapOffB() { chain_.snapOffB(); }
