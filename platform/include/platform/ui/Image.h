#pragma once
// Image: a sprite (or, without one, a plain rectangle) filling the object's rectangle, tinted by `color`.
#include <string>

#include "platform/ui/Graphic.h"

namespace rc {

class Image : public Graphic {
public:
  std::string sprite;           // sprite asset name ("$Name" or "Name"); empty: a filled rectangle of `color`
  bool preserveAspect = false;  // fit the sprite inside the rectangle at its own proportions, centred

  void draw(Renderer& renderer, const Rect& screenRect, float scale, Color tint) override;
};

}  // namespace rc
