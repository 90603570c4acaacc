#pragma once
// LayoutRect: the rectangle of a UI element inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0..1 per axis, y up). With both anchors equal the element has a
// fixed size (`sizeDelta`); with them apart it stretches, `sizeDelta` being the size beyond the anchored span.
// `anchoredPosition` is the pivot's offset from the anchor reference point (the anchors' span interpolated by the
// pivot). Units are canvas units: screen pixels divided by the canvas's scale factor.
//
// The parent rectangle is that of the nearest ancestor with a LayoutRect, or the canvas's full rectangle; an
// object without a LayoutRect under a canvas takes its parent's rectangle unchanged. Rotation and scale of the
// Placement do not affect UI layout. Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace rc {

class Canvas;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

class LayoutRect : public Component {
public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // This element's rectangle given its parent's (both in the same units, x/y the bottom-left corner).
  Rect resolve(const Rect& parent) const;

  // Sets the size along `axis` keeping the anchors: sizeDelta takes up what the anchors' span does not.
  void setSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors the element to one edge of its parent, `inset` units in from it, `size` units long along that axis.
  void setInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  // Stretches the element over its parent exactly (anchors 0..1, no offsets).
  void stretchToParent();

  // The rectangle in canvas units (from the canvas's bottom-left corner).
  Rect canvasRect() const;
  // The rectangle in screen pixels (origin bottom-left). For an element outside any canvas, canvas units are
  // pixels.
  Rect screenRect() const;
  // The current size in canvas units.
  Vec2 size() const;

  // The rectangle of any object in canvas units and the scale factor of the canvas it is under (1 when none):
  // the walk the two functions above use, also for objects that carry no LayoutRect.
  static Rect canvasRectOf(const SceneObject& object, float* scaleFactor = nullptr);
  static Rect screenRectOf(const SceneObject& object);
  // The root canvas an object is drawn under (the outermost Canvas among itself and its ancestors), or null.
  static Canvas* canvasOf(const SceneObject& object);
};

}  // namespace rc
