#pragma once
// newexplosion: a barrel. On the barrel's root object, which carries the barrel's Body and a circle trigger
// collider, the blast zone (its radius is the blast radius). The root's first child is the intact barrel; the
// barrel's solid collider sits on a direct child of the root whose object name contains "Explosive" (never put
// "Explosive" in the root's own name: a neighbour's blast would take the root for a barrel).
//
// Explode() plays ExplosionSound (when a SoundController exists), copies `explosinefect` at the barrel, turns
// the blast zone on and hides the first child. It has no guard: every call repeats all of it, and the root
// stays for the rest of the level with its zone on. While the zone is on, a ragdoll stickman's part ("Enemy")
// in it dies limp (SetMoveble) and another barrel's "Explosive" collider in it sets that barrel off (the chain).
// The same two rules apply to triggers the intact barrel's own collider touches. A new contact with an object
// named "...Ground..." sets the barrel off.
//
// Callers of Explode: the projectile, Expbutt, the barrel's own landing, another barrel's blast, and the
// message "Explode".
#include "game/core/ShotFuse.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace rc {
class CircleCollider;
}

class newexplosion : public ShotFuse {
public:
  Kind fuseKind() const override { return Kind::Barrel; }
  rc::Template explosinefect;                   // copied at the barrel on each explosion; never removed
  rc::Ref<rc::CircleCollider> circleColliders;  // the blast zone: off at start, on from the first explosion

  void Explode() override;

  void start() override;
  void onCollisionEnter(const rc::Contact& contact) override;
  void onTriggerEnter(rc::Collider& other) override;
};
