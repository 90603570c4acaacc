/*
 * Loops a finger gesture that shows the player how to aim: press at From, drag to To, lift and
 * fade. Position and opacity are computed afresh from the time since level load, so no animation
 * state is kept. The first pointer press or hold ends it through done_.
 */
#include "game/core/AimHint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

void AimHint::update() {
  if (done_) return;
  rc::Engine& e = engine();
  if (e.input().pointerHeld() || e.input().pointerPressed()) {
    // The player has the idea: the hint never comes back in this level.
    done_ = true;
    object().setActive(false);
    return;
  }
  const double t = e.clock().timeSinceLevelLoad() - delay;
  auto* sprite = getComponentInChildren<rc::SpriteRenderer>();
  // Hidden during the delay; the period test also keeps the division below from dividing by zero.
  if (t < 0 || period <= 0) {
    if (sprite) sprite->color.a = 0;
    return;
  }
  const float phase = static_cast<float>(std::fmod(t, period) / period);
  // 0..0.15 press, 0.15..0.75 drag, 0.75..1 lift and fade.
  float move = std::clamp((phase - 0.15f) / 0.6f, 0.0f, 1.0f);
  // Smoothstep eases both ends of the drag: 0.25 becomes about 0.16, while 0, 0.5 and 1 stay put.
  move = move * move * (3 - 2 * move);
  rc::Vec3 at = From + (To - From) * move;
  const float lift = std::clamp((phase - 0.75f) / 0.25f, 0.0f, 1.0f);
  const float press = phase < 0.15f ? 1 - phase / 0.15f : 0;
  at.y += 0.35f * (lift + press);
  placement().setPosition(at);
  if (sprite) sprite->color.a = 1 - lift;
}

RC_REGISTRATION(AimHint) {
  types.component<AimHint>("AimHint")
      .field("From", &AimHint::From, "where the finger goes down, world units")
      .field("To", &AimHint::To, "where it lifts: the aim point of the level's win")
      .field("period", &AimHint::period, "seconds per gesture")
      .field("delay", &AimHint::delay, "seconds before the first");
}
