#include "platform/fx/Easing.h"

#include <tweeny.h>

#include <cmath>

namespace rc {

namespace {

constexpr float kPiF = 3.14159265358979323846f;

// Overshoots past the target and settles with a damped swing.
float spring(float t) {
  float swing = std::sin(t * kPiF * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f);
  return (swing + t) * (1 + 1.2f * (1 - t));
}

// A decaying oscillation around the start: out toward the target and back, ending where it began.
float punch(float t) {
  constexpr float period = 0.3f;
  return std::pow(2.0f, -10 * t) * std::sin(t * 2 * kPiF / period);
}

// tweeny's curves are run on the unit range only: some of them (bounce in) misuse their end value otherwise.
template <class Curve>
float unit(const Curve& curve, float t) {
  return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

float ease(Ease curve, float t) {
  // Pin the ends: several textbook formulas (exponential, tweeny's elastic) miss 0 and 1 by a hair, and a move
  // must start and land exactly.
  if (!(t > 0)) return 0;
  if (t >= 1) return curve == Ease::Punch ? 0 : 1;
  using E = tweeny::easing;
  switch (curve) {
    case Ease::QuadIn: return unit(E::quadraticIn, t);
    case Ease::QuadOut: return unit(E::quadraticOut, t);
    case Ease::QuadInOut: return unit(E::quadraticInOut, t);
    case Ease::CubicIn: return unit(E::cubicIn, t);
    case Ease::CubicOut: return unit(E::cubicOut, t);
    case Ease::CubicInOut: return unit(E::cubicInOut, t);
    case Ease::QuartIn: return unit(E::quarticIn, t);
    case Ease::QuartOut: return unit(E::quarticOut, t);
    case Ease::QuartInOut: return unit(E::quarticInOut, t);
    case Ease::QuintIn: return unit(E::quinticIn, t);
    case Ease::QuintOut: return unit(E::quinticOut, t);
    case Ease::QuintInOut: return unit(E::quinticInOut, t);
    case Ease::SineIn: return unit(E::sinusoidalIn, t);
    case Ease::SineOut: return unit(E::sinusoidalOut, t);
    case Ease::SineInOut: return unit(E::sinusoidalInOut, t);
    case Ease::ExpoIn: return unit(E::exponentialIn, t);
    case Ease::ExpoOut: return unit(E::exponentialOut, t);
    case Ease::ExpoInOut: return unit(E::exponentialInOut, t);
    case Ease::CircIn: return unit(E::circularIn, t);
    case Ease::CircOut: return unit(E::circularOut, t);
    case Ease::CircInOut: return unit(E::circularInOut, t);
    case Ease::Linear: return unit(E::linear, t);
    case Ease::Spring: return spring(t);
    case Ease::BounceIn: return unit(E::bounceIn, t);
    case Ease::BounceOut: return unit(E::bounceOut, t);
    case Ease::BounceInOut: return unit(E::bounceInOut, t);
    case Ease::BackIn: return unit(E::backIn, t);
    case Ease::BackOut: return unit(E::backOut, t);
    case Ease::BackInOut: return unit(E::backInOut, t);
    case Ease::ElasticIn: return unit(E::elasticIn, t);
    case Ease::ElasticOut: return unit(E::elasticOut, t);
    case Ease::ElasticInOut: return unit(E::elasticInOut, t);
    case Ease::Punch: return punch(t);
  }
  return t;  // an out-of-range number from a file moves linearly
}

const std::vector<std::pair<std::string, int>>& easeNames() {
  static const std::vector<std::pair<std::string, int>> names = {
      {"QuadIn", 0},       {"QuadOut", 1},       {"QuadInOut", 2},  {"CubicIn", 3},    {"CubicOut", 4},
      {"CubicInOut", 5},   {"QuartIn", 6},       {"QuartOut", 7},   {"QuartInOut", 8}, {"QuintIn", 9},
      {"QuintOut", 10},    {"QuintInOut", 11},   {"SineIn", 12},    {"SineOut", 13},   {"SineInOut", 14},
      {"ExpoIn", 15},      {"ExpoOut", 16},      {"ExpoInOut", 17}, {"CircIn", 18},    {"CircOut", 19},
      {"CircInOut", 20},   {"Linear", 21},       {"Spring", 22},    {"BounceIn", 23},  {"BounceOut", 24},
      {"BounceInOut", 25}, {"BackIn", 26},       {"BackOut", 27},   {"BackInOut", 28}, {"ElasticIn", 29},
      {"ElasticOut", 30},  {"ElasticInOut", 31}, {"Punch", 32},
  };
  return names;
}

}  // namespace rc
