#pragma once
// Canvas: the root of a screen overlay of UI elements. Its object's subtree is laid out over the whole screen and
// drawn after the world; canvases draw in ascending `sortingOrder` (equal orders: creation order), so the
// highest order is on top and is hit first by the pointer.
//
// A Canvas under another Canvas is drawn and hit as part of the outer one (no separate sorting).
// The scale factor (screen pixels per canvas unit) comes from a CanvasScaler on the same object, else 1.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace rc {

class Canvas : public Component {
public:
  int sortingOrder = 0;

  // Screen pixels per canvas unit, from the CanvasScaler of this object (1 without one).
  float scaleFactor() const;
  // The canvas's full rectangle in canvas units: (0, 0) to screen size / scale factor.
  Rect canvasRect() const;
  // Whether this canvas is a root one (no Canvas among its ancestors).
  bool isRoot() const;
};

}  // namespace rc
