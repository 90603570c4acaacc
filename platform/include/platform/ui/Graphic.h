#pragma once
// Graphic: the base of UI elements that draw into their object's rectangle (Image, Text). A graphic with
// `raycastTarget` on catches the pointer inside its rectangle, blocking whatever lies beneath it; the event then
// goes to the nearest Selectable among its object and ancestors (or to its own object when there is none).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace rc {

class Graphic : public Component {
public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Draws into `screenRect` (pixels); `scale` is the canvas's pixels per canvas unit; `tint` multiplies `color`
  // (a widget's pressed or disabled look). Called by UiSystem in the draw phase, only while the graphic is active
  // and enabled.
  virtual void draw(Renderer& renderer, const Rect& screenRect, float scale, Color tint) = 0;
};

}  // namespace rc
