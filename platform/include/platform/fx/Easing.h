#pragma once
// Easing curves for tweens: progress 0..1 of a move as a function of time 0..1.
//
// The 33 curves, numbered from 0 in this order (scene files name them or give the number):
//   quadratic, cubic, quartic, quintic, sine, exponential, circular — each In, Out, InOut (0..20);
//   Linear (21); Spring (22); bounce, back, elastic — each In, Out, InOut (23..31); Punch (32).
// Every curve gives exactly 0 at t = 0 and 1 at t = 1, except Punch, which kicks out and settles back to 0 (a
// shake that ends where it began). Back, elastic and spring overshoot 0..1 on the way.
#include <string>
#include <utility>
#include <vector>

namespace rc {

enum class Ease {
  QuadIn,
  QuadOut,
  QuadInOut,
  CubicIn,
  CubicOut,
  CubicInOut,
  QuartIn,
  QuartOut,
  QuartInOut,
  QuintIn,
  QuintOut,
  QuintInOut,
  SineIn,
  SineOut,
  SineInOut,
  ExpoIn,
  ExpoOut,
  ExpoInOut,
  CircIn,
  CircOut,
  CircInOut,
  Linear,
  Spring,
  BounceIn,
  BounceOut,
  BounceInOut,
  BackIn,
  BackOut,
  BackInOut,
  ElasticIn,
  ElasticOut,
  ElasticInOut,
  Punch,
};
inline constexpr int kEaseCount = 33;

// The curve's value at `t` (clamped to 0..1).
float ease(Ease curve, float t);

// Names and numbers for enum fields in scene files ("QuadIn" = 0 ... "Punch" = 32).
const std::vector<std::pair<std::string, int>>& easeNames();

}  // namespace rc
