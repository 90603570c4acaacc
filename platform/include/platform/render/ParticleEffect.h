#pragma once
// ParticleEffect: a short burst of particles (blood, explosions, box shards). When the object becomes active
// (playOnAwake) or on play(), `count` particles leave the object's position in world space, spread over
// `spread` degrees around `direction`, fall with `gravity`, change colour from startColor to endColor and
// shrink from startSize to endSize over their lifetime. When the last particle is gone, the effect destroys its
// object (destroyWhenDone) — unless the game destroyed it first, in which case nothing more happens.
//
// The graphics service advances it each frame by the game's frame time (so a frozen game freezes the burst).
// Deterministic: the random numbers come from `seed` (0: a seed from the component's creation order).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/render/Sprite.h"

namespace rc {

class Renderer;
class Camera;

class ParticleEffect : public Component {
public:
  int count = 24;                  // particles per burst
  float lifetime = 0.8f;           // seconds (game time)
  float lifetimeVariation = 0.3f;  // fraction: each particle lives lifetime × (1 ± variation)
  float speed = 5;                 // world units / s
  float speedVariation = 0.5f;     // fraction
  float direction = 90;            // degrees, 0 = +x, 90 = up
  float spread = 360;              // degrees, the whole cone
  float gravity = 9.81f;           // world units / s², downwards
  float startSize = 0.18f;         // world units
  float endSize = 0.04f;
  Color startColor{0.85f, 0.1f, 0.1f, 1};
  Color endColor{0.5f, 0.05f, 0.05f, 0};
  Sprite sprite;  // drawn for each particle; empty: a filled square
  bool playOnAwake = true;
  bool destroyWhenDone = true;
  int sortingOrder = 10;
  int seed = 0;  // 0: derived from the creation order

  // Emits a burst now (adds to particles still alive).
  void play();
  // Drops every particle.
  void clear() { particles_.clear(); }
  bool isPlaying() const { return !particles_.empty(); }
  int aliveCount() const { return static_cast<int>(particles_.size()); }

  // The graphics service's hooks.
  void advance(float dt);
  void draw(Renderer& renderer, const Camera& camera) const;

  void onEnable() override;

private:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 1, spin = 0, angle = 0;
  };
  std::vector<Particle> particles_;
  Random rng_;  // the same particles for a seed on every platform
  bool seeded_ = false;
  bool played_ = false;
};

}  // namespace rc
