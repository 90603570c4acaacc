#pragma once
// SpriteRenderer: draws one sprite centred on its object, turned with the object's z rotation and scaled by its
// world scale (a negative scale mirrors). The graphics service draws every active one each frame, by
// `sortingOrder` (lower first, behind), then farther z first, then creation order.
//
// Every field may change at any time (swap the sprite, tint it, mirror it); the next frame shows it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace rc {

class Renderer;
class Camera;

class SpriteRenderer : public Component {
public:
  Sprite sprite;                 // what to draw; empty draws nothing
  Color color = Color::white();  // tint, multiplied with the sprite's colours (alpha too)
  bool flipX = false;            // mirror left ↔ right
  bool flipY = false;            // mirror top ↔ bottom
  int sortingOrder = 0;
  Vec2 size{0, 0};  // world units before the object's scale; (0, 0): the authored SVG size / 100

  // The size in world units after the object's scale (the authored size when `size` is zero).
  Vec2 worldSize(Renderer& renderer) const;
  // Draws with `camera` (the graphics service calls this).
  void draw(Renderer& renderer, const Camera& camera) const;

  static constexpr float kSvgUnitsPerWorldUnit = 100;

private:
  Vec2 worldSize(Renderer& renderer, Vec3 scale) const;
};

}  // namespace rc
