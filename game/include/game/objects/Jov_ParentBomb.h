#pragma once
// Jov_ParentBomb: a timed bomb. While `starttime` is set the fuse TimeToExplode (seconds, game time) burns
// down; as soon as it is 0 or less — also without a burning fuse, so a bomb placed at 0 goes off on its first
// frame — `explode` is set and Explode() runs. Its zone (Jov_Bomb) reports the last plain stickman inside.
//
// Explode(): with a recorded stickman present, logs 29 '-', shows ExplosionEffect at the bomb, destroys the
// stickman and lowers StickManCount (the level's own per-frame check decides the win); otherwise shows the
// effect at the bomb's first child. Either way the bomb's object is destroyed at the end of the frame.
#include "game/core/Settling.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Jov_ParentBomb : public Settling {
public:
  bool stillActing() const override { return starttime && !explode; }  // the fuse burns
  rc::Template ExplosionEffect;                                        // never removed by the bomb
  rc::Ref<rc::SceneObject> StickMan;                                   // last "Stickman" object that entered the zone
  bool starttime = false;                                              // fuse burning
  float TimeToExplode = 5;                                             // seconds left on the fuse
  bool explode = false;                                                // set when the bomb goes off

  void Explode();
  // Lights the fuse (scene bindings; the same as setting `starttime`).
  void Ignite() { starttime = true; }
  void update() override;
};
