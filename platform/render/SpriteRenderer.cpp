/*
 * Turns a component's placement, size and tint into one SpriteDraw in screen pixels. draw() reads
 * the world pose once, sizes the sprite through worldSize(), scales by the camera's pixels per
 * unit, culls, then hands the result to the renderer. The registration exposes the fields by name.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/Placement.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace rc {

Vec2 SpriteRenderer::worldSize(Renderer& renderer) const { return worldSize(renderer, placement().lossyScale()); }

Vec2 SpriteRenderer::worldSize(Renderer& renderer, Vec3 scale) const {
  Vec2 base = size;
  // Only both zero selects the authored size: (0, 2) is kept, and draw() then skips it for its
  // zero width.
  if (base.x == 0 && base.y == 0) base = renderer.spriteSize(sprite.name()) / kSvgUnitsPerWorldUnit;
  return {base.x * scale.x, base.y * scale.y};
}

void SpriteRenderer::draw(Renderer& renderer, const Camera& camera) const {
  if (sprite.empty() || color.a <= 0) return;
  const Placement::WorldPose pose = placement().worldPose();
  Vec2 world = worldSize(renderer, pose.scale);
  if (world.x == 0 || world.y == 0) return;
  float ppu = camera.pixelsPerUnit();
  Vec3 center = camera.worldToScreen(pose.position);
  float w = std::fabs(world.x) * ppu, h = std::fabs(world.y) * ppu;
  // Cheap cull: skip sprites whose bounding circle is off screen.
  Vec2 screen = camera.screenSize();
  // Half the diagonal reaches the corners at any rotation: 60 by 80 pixels gives 50, so a centre
  // at x = -51 is skipped.
  float radius = 0.5f * std::sqrt(w * w + h * h);
  if (center.x + radius < 0 || center.y + radius < 0 || center.x - radius > screen.x || center.y - radius > screen.y)
    return;
  SpriteDraw d;
  d.sprite = sprite.name();
  d.dest = Rect{center.x - w / 2, center.y - h / 2, w, h};
  d.rotation = pose.rotation.zDegrees();
  d.tint = color;
  // A negative scale leaves the world size negative, a sign fabs dropped from w and h; it mirrors,
  // so together with flipX it cancels out.
  d.flipX = flipX != (world.x < 0);
  d.flipY = flipY != (world.y < 0);
  renderer.drawSprite(d);
}

RC_REGISTRATION(SpriteRenderer) {
  types.component<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite, "what to draw; empty draws nothing")
      .field("color", &SpriteRenderer::color, "tint, multiplied with the sprite's colours (alpha too)")
      .field("flipX", &SpriteRenderer::flipX, "mirror left ↔ right")
      .field("flipY", &SpriteRenderer::flipY, "mirror top ↔ bottom")
      .field("sortingOrder", &SpriteRenderer::sortingOrder,
             "draw order among the world's sprites, lines and particles: higher draws on top")
      .field("size", &SpriteRenderer::size,
             "world units before the object's scale; (0, 0): the authored SVG size / 100");
}

}  // namespace rc
