/*
 * Draws an element as a tinted sprite, or as a plain filled rectangle when no sprite is named.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeRegistry.h"

#include <cmath>

namespace rc {

void Image::draw(Renderer& renderer, const Rect& screenRect, float, Color tint) {
  Color color = this->color * tint;
  if (color.a <= 0 || screenRect.w <= 0 || screenRect.h <= 0) return;
  std::string_view name = sprite;
  // Only one leading $ is dropped; a lone "$" leaves an empty name and draws the fill.
  if (!name.empty() && name.front() == '$') name.remove_prefix(1);
  if (name.empty()) {
    renderer.fillRect(screenRect, color);
    return;
  }
  SpriteDraw d;
  d.sprite = name;
  d.dest = screenRect;
  if (preserveAspect) {
    Vec2 own = renderer.spriteSize(name);
    // A sprite that reports no size keeps the full rectangle.
    if (own.x > 0 && own.y > 0) {
      // The smaller ratio lets both sides fit: a 100x50 sprite in a 200x200 rectangle gets scale
      // 2, becomes 200x100 and is offset by 50 in y.
      float s = std::fmin(screenRect.w / own.x, screenRect.h / own.y);
      Vec2 fit{own.x * s, own.y * s};
      d.dest = {screenRect.x + (screenRect.w - fit.x) / 2, screenRect.y + (screenRect.h - fit.y) / 2, fit.x, fit.y};
    }
  }
  d.tint = color;
  renderer.drawSprite(d);
}

RC_REGISTRATION(Image) {
  types.component<Image, Graphic>("Image")
      .field("sprite", &Image::sprite,
             "sprite asset name (\"$Name\" or \"Name\"); empty: a filled rectangle of `color`")
      .field("preserveAspect", &Image::preserveAspect,
             "fit the sprite inside the rectangle at its own proportions, centred");
}

}  // namespace rc
