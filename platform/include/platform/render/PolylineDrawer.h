#pragma once
// PolylineDrawer: a thick line through a list of points (aim lines, strings, cables, swipe trails).
//
// Colour along the line: the gradient when it has keys, else startColor → endColor; either way in blend mode
// (smooth) or fixed mode (steps), then multiplied by the material colour. Positions are world points, or
// points in the object's space when useWorldSpace is false. Every field may change at any time.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/ColorGradient.h"

namespace rc {

class Renderer;
class Camera;

class PolylineDrawer : public Component {
public:
  std::vector<Vec3> positions;
  float width = 0.1f;  // world units
  Color startColor = Color::white();
  Color endColor = Color::white();
  ColorGradient gradient;                           // overrides start/end colours when it has keys
  GradientMode gradientMode = GradientMode::Blend;  // for start/end colours (the gradient has its own)
  Color materialColor = Color::white();             // tint of the whole line
  bool useWorldSpace = true;
  bool loop = false;  // joins the last point back to the first
  int sortingOrder = 0;

  int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with copies of the last point (or the origin), or shrinks.
  void setPositionCount(int count);
  // Out-of-range indices are ignored (set) or read as the origin (get).
  void setPosition(int index, Vec3 p);
  Vec3 getPosition(int index) const;

  // The colour at fraction t (0..1) of the line's length, material tint included.
  Color colorAt(float t) const;
  void draw(Renderer& renderer, const Camera& camera) const;

private:
  struct Sample {
    Vec2 screen;
    float t;
  };
  // The draw's working lists, kept with the line so that drawing it again allocates nothing. Not state:
  // every draw overwrites them.
  struct Scratch {
    std::vector<Vec3> world;
    std::vector<float> along;
    std::vector<float> keyTimes;
    std::vector<Sample> samples;
    std::vector<Vec2> points;
    std::vector<Color> colors;
  };
  mutable Scratch scratch_;

  // The steps of draw, each filling the scratch lists the next one reads.
  void measure() const;                     // world points and the distance along the line to each
  void sample(const Camera& camera) const;  // screen samples: every vertex and every colour key
  void drawBlended(Renderer& renderer, float pixels) const;
  void drawFixed(Renderer& renderer, float pixels) const;
};

}  // namespace rc
