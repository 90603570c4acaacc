/*
 * Defines the two events by which a level ends.
 */
#include "game/core/Jov_GameEvents.h"

Jov_GameEvents::Event Jov_GameEvents::OnGameComplete;
Jov_GameEvents::Event Jov_GameEvents::OnGameOver;
