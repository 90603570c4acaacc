/*
 * Simulates and draws bursts of particles. play() appends a burst to the list, advance() moves,
 * ages and removes particles, and draw() derives colour and size from each particle's age without
 * changing any state. The graphics pass calls advance() and draw() only while the effect is
 * active. Positions are in world space from birth on, so moving the object does not carry its
 * particles along.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Placement.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace rc {

void ParticleEffect::onEnable() {
  // play() sets played_, so enabling the object again, or after an explicit play(), starts no
  // second burst.
  if (playOnAwake && !played_) play();
}

void ParticleEffect::play() {
  // Seeding happens once, so a later burst continues the random sequence. Each particle draws five
  // values in a fixed order; adding or reordering a draw changes what a given seed produces.
  if (!seeded_) {
    rng_.seed(seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(sequence() * 2654435761u + 17));
    seeded_ = true;
  }
  played_ = true;
  auto unit = [](Random& r) { return r.range(-1.0f, 1.0f); };
  Vec2 origin = placement().position().xy();
  // The limit holds per burst: calling play() again adds to the particles still alive.
  int n = std::clamp(count, 0, 10000);
  for (int i = 0; i < n; ++i) {
    Particle p;
    // Half the spread goes to each side: direction 90 with spread 60 gives angles from 60 to 120.
    float angle = (direction + unit(rng_) * spread / 2) * kDegToRad;
    float v = speed * (1 + unit(rng_) * speedVariation);
    p.position = origin;
    // A speedVariation above 1 can make v negative; the floor keeps such a particle from flying
    // backwards.
    p.velocity = Vec2{std::cos(angle), std::sin(angle)} * std::max(0.0f, v);
    // The lower bound keeps age / life in draw() from dividing by zero.
    p.life = std::max(0.01f, lifetime * (1 + unit(rng_) * lifetimeVariation));
    p.spin = unit(rng_) * 360;
    p.angle = unit(rng_) * 180;
    particles_.push_back(p);
  }
}

void ParticleEffect::advance(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    // Velocity changes before position uses it: from rest, gravity 10 and dt 0.1 give a velocity
    // of -1 and a move of -0.1 in the same step.
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // Without the played_ test, an effect still waiting for play() would be destroyed on its first
  // step.
  if (played_ && particles_.empty() && destroyWhenDone && !object().pendingDestroy()) engine().destroy(object());
}

void ParticleEffect::draw(Renderer& renderer, const Camera& camera) const {
  float ppu = camera.pixelsPerUnit();
  for (const Particle& p : particles_) {
    float t = clamp01(p.age / p.life);
    Color c = Color::lerp(startColor, endColor, t);
    float size = lerpf(startSize, endSize, t) * ppu;
    if (size <= 0.1f || c.a <= 0) continue;
    Vec2 s = camera.worldToScreen(p.position).xy();
    Rect r{s.x - size / 2, s.y - size / 2, size, size};
    if (sprite.empty()) {
      renderer.fillRect(r, c, p.angle);
    } else {
      SpriteDraw d;
      d.sprite = sprite.name();
      d.dest = r;
      d.rotation = p.angle;
      d.tint = c;
      renderer.drawSprite(d);
    }
  }
}

// No ranges are given here; play() limits count, speed and lifetime when it uses them.
RC_REGISTRATION(ParticleEffect) {
  types.component<ParticleEffect>("ParticleEffect")
      .field("count", &ParticleEffect::count, "particles per burst")
      .field("lifetime", &ParticleEffect::lifetime, "seconds (game time)")
      .field("lifetimeVariation", &ParticleEffect::lifetimeVariation,
             "fraction: each particle lives lifetime × (1 ± variation)")
      .field("speed", &ParticleEffect::speed, "world units / s")
      .field("speedVariation", &ParticleEffect::speedVariation, "fraction")
      .field("direction", &ParticleEffect::direction, "degrees, 0 = +x, 90 = up")
      .field("spread", &ParticleEffect::spread, "degrees, the whole cone")
      .field("gravity", &ParticleEffect::gravity, "world units / s², downwards")
      .field("startSize", &ParticleEffect::startSize, "world units: a particle's size when it is born")
      .field("endSize", &ParticleEffect::endSize,
             "world units: a particle's size at the end of its life (from startSize)")
      .field("startColor", &ParticleEffect::startColor,
             "a particle's colour when it is born, blended to endColor over its life")
      .field("endColor", &ParticleEffect::endColor, "a particle's colour at the end of its life (alpha 0 fades it out)")
      .field("sprite", &ParticleEffect::sprite, "drawn for each particle; empty: a filled square")
      .field("playOnAwake", &ParticleEffect::playOnAwake, "bursts once when the object wakes")
      .field("destroyWhenDone", &ParticleEffect::destroyWhenDone,
             "destroys its object once the burst's last particle has died")
      .field("sortingOrder", &ParticleEffect::sortingOrder,
             "draw order among the world's sprites, lines and particles: higher draws on top")
      .field("seed", &ParticleEffect::seed, "0: derived from the creation order");
}

}  // namespace rc
