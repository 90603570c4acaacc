/*
 * Converts the screen size to canvas units, using the scale of a CanvasScaler on the same object,
 * or 1 without one.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/CanvasScaler.h"

namespace rc {

float Canvas::scaleFactor() const {
  if (auto* scaler = getComponent<CanvasScaler>()) return scaler->scaleFor(engine().screenSize());
  return 1;
}

Rect Canvas::canvasRect() const {
  Vec2 screen = engine().screenSize();
  float s = scaleFactor();
  // A 1920 pixel wide screen at scale 2 is 960 units wide.
  return {0, 0, screen.x / s, screen.y / s};
}

bool Canvas::isRoot() const {
  // Starts at the parent, so the canvas does not find itself.
  for (const SceneObject* o = object().parent(); o; o = o->parent())
    if (o->getComponent<Canvas>()) return false;
  return true;
}

RC_REGISTRATION(Canvas) {
  types.component<Canvas>("Canvas").field(
      "sortingOrder", &Canvas::sortingOrder,
      "canvases draw in ascending order; the highest is on top and gets the pointer first");
}

}  // namespace rc
