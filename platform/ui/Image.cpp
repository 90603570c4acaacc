#include "platform/ui/Image.h"

namespace rc {

void Image::draw(Renderer& renderer, const Rect& screenRect, float, Color tint) {
  Color color = this->color * tint;
  if (color.a <= 0 || screenRect.w <= 0 || screenRect.h <= 0) return;
  std::string_view name = sprite;
  if (!name.empty() && name.front() == '$') name.remove_prefix(1);
  if (name.empty()) {
    renderer.fillRect(screenRect, color);
    return;
  }
  SpriteDraw d;
  d.sprite = name;
  d.dest = screenRect;
  d.tint = color;
  renderer.drawSprite(d);
}

}  // namespace rc
