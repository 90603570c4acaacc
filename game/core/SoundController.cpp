/*
 * Gathers the game's sound sources in one component. Nothing is played here: other code finds the
 * component and plays a source, as PlayerControl::fire does with ShootSound after testing that it
 * is set.
 */
#include "game/core/SoundController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"

RC_REGISTRATION(SoundController) {
  types.component<SoundController>("SoundController")
      .field("StickmanhitSound", &SoundController::StickmanhitSound, "a stickman is hit (projectile, blade, crusher)")
      .field("ShootSound", &SoundController::ShootSound, "the gun fires")
      .field("ExplosionSound", &SoundController::ExplosionSound, "a barrel goes off")
      .field("MetalhitSound", &SoundController::MetalhitSound, "a shot hits metal")
      .field("GroundHit", &SoundController::GroundHit, "something lands on the ground")
      .field("WoodBrokeSound", &SoundController::WoodBrokeSound, "a plank breaks");
}
