#pragma once
// The wave shared by the oscillators (Jov_TrignometricMovement, Jov_TrignometricRotation, Jov_TrignometricScale,
// Jov_Tan): per axis c, output.c = base.c + f(T × frequency.c) × amplitude.c, with T the level time in seconds
// (scaled game time since the level loaded) and f sine or tangent. The phase follows the level time, so an
// oscillator made late joins the swing where the level is, not at its start.
//
// The tangent runs off to infinity at its poles (T × frequency an odd multiple of π/2). An infinite or
// not-a-number position stops the physics world, so each axis's offset f × amplitude is held to ±kMaxTanOffset
// world units: near a pole the object leaves far out of the view, waits there while the tangent is beyond the
// bound, and comes back from the other side, as the tangent does. An axis with amplitude 0 stays at its base.
// Any output that would still not be finite (a non-finite base or amplitude) keeps the base.
#include <cmath>

#include "platform/core/Math.h"

namespace oscillation {

inline constexpr double kMaxTanOffset = 1000;  // world units (the view is about 18 × 10)

enum class Wave { Sine, Tangent };

inline float axis(Wave wave, float base, float amplitude, float frequency, double levelTime) {
  if (amplitude == 0 || !std::isfinite(amplitude) || !std::isfinite(frequency)) return base;
  const double phase = levelTime * frequency;
  double offset;
  if (wave == Wave::Sine) {
    offset = std::sin(phase) * amplitude;
  } else {
    offset = std::tan(phase) * amplitude;
    if (std::isnan(offset)) offset = 0;
    if (offset > kMaxTanOffset) offset = kMaxTanOffset;
    if (offset < -kMaxTanOffset) offset = -kMaxTanOffset;
  }
  const double out = base + offset;
  return std::isfinite(out) ? static_cast<float>(out) : base;
}

inline rc::Vec3 wave(Wave w, rc::Vec3 base, rc::Vec3 amplitude, rc::Vec3 frequency, double levelTime) {
  return {axis(w, base.x, amplitude.x, frequency.x, levelTime), axis(w, base.y, amplitude.y, frequency.y, levelTime),
          axis(w, base.z, amplitude.z, frequency.z, levelTime)};
}

}  // namespace oscillation
