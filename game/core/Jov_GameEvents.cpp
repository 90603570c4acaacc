/*
 * Defines the per-thread storage of the two level-ending events.
 */
#include "game/core/Jov_GameEvents.h"

thread_local Jov_GameEvents::Event Jov_GameEvents::OnGameComplete;
thread_local Jov_GameEvents::Event Jov_GameEvents::OnGameOver;
