#pragma once
// SoundController: the holder of the level's shared sound-effect sources, on the sound holder copy that
// GameManager makes when the level starts. Users find it by type and play a source; each Ref may be empty
// (a holder without that sound), so check before playing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class AudioSource;
}

class SoundController : public rc::Component {
public:
  rc::Ref<rc::AudioSource> StickmanhitSound;  // a stickman is hit (projectile, blade, crusher)
  rc::Ref<rc::AudioSource> ShootSound;        // the gun fires
  rc::Ref<rc::AudioSource> ExplosionSound;    // a barrel goes off
  rc::Ref<rc::AudioSource> MetalhitSound;
  rc::Ref<rc::AudioSource> GroundHit;
  rc::Ref<rc::AudioSource> WoodBrokeSound;
};
