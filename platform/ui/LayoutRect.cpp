/*
 * Computes an object's rectangle from its anchors, pivot, position and size relative to its
 * parent's rectangle. canvasRectOf climbs the parents recursively until it meets a root Canvas or
 * runs out of parents, and resolve is applied at each LayoutRect on the way back down. Nothing is
 * cached, so a query walks the chain again and sees the current field values. Results are in
 * canvas units; screenRectOf multiplies them by the canvas scale to get pixels.
 */
#include "platform/ui/LayoutRect.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace rc {

Rect LayoutRect::resolve(const Rect& parent) const {
  Vec2 lo{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
  Vec2 hi{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
  Vec2 span = hi - lo;
  Vec2 size = span + sizeDelta;
  // In a parent 100 wide at x 0, with both anchors and the pivot at 0.5, position 10 and sizeDelta
  // 20, the pivot lands at 60 and the rectangle covers 50 to 70.
  Vec2 pivotAt{lo.x + span.x * pivot.x + anchoredPosition.x, lo.y + span.y * pivot.y + anchoredPosition.y};
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

namespace {

// The rectangle an object's parent offers it, in canvas units.
Rect parentRectOf(const SceneObject& object, float* scale) {
  if (const SceneObject* p = object.parent()) return LayoutRect::canvasRectOf(*p, scale);
  // The top of the tree was reached without a root Canvas, so the whole screen at scale 1 serves
  // as the parent.
  if (scale) *scale = 1;
  Vec2 screen = object.engine().screenSize();
  return {0, 0, screen.x, screen.y};
}

}  // namespace

Rect LayoutRect::canvasRectOf(const SceneObject& object, float* scaleFactor) {
  // Tested before LayoutRect, so a LayoutRect on the root canvas's own object has no effect here.
  if (auto* canvas = object.getComponent<Canvas>(); canvas && canvas->isRoot()) {
    if (scaleFactor) *scaleFactor = canvas->scaleFactor();
    return canvas->canvasRect();
  }
  Rect parent = parentRectOf(object, scaleFactor);
  if (auto* rect = object.getComponent<LayoutRect>()) return rect->resolve(parent);
  // Without a LayoutRect the parent's rectangle passes through unchanged to the children.
  return parent;
}

Rect LayoutRect::screenRectOf(const SceneObject& object) {
  float s = 1;
  Rect r = canvasRectOf(object, &s);
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

Canvas* LayoutRect::canvasOf(const SceneObject& object) {
  Canvas* found = nullptr;
  // Keeps overwriting the result on the way up, so the topmost canvas wins.
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) found = c;
  return found;
}

Rect LayoutRect::canvasRect() const { return canvasRectOf(object()); }
Rect LayoutRect::screenRect() const { return screenRectOf(object()); }

Vec2 LayoutRect::size() const {
  Rect r = canvasRect();
  return {r.w, r.h};
}

void LayoutRect::setSizeWithCurrentAnchors(RectAxis axis, float size) {
  Rect parent = parentRectOf(object(), nullptr);
  // Solves the size formula in resolve for sizeDelta: with a parent 200 wide and anchors at 0 and
  // 1, a size of 150 stores -50.
  if (axis == RectAxis::Horizontal) sizeDelta.x = size - parent.w * (anchorMax.x - anchorMin.x);
  else sizeDelta.y = size - parent.h * (anchorMax.y - anchorMin.y);
}

void LayoutRect::setInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
  bool farEdge = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = farEdge ? 1.0f : 0.0f;
  float& aMin = vertical ? anchorMin.y : anchorMin.x;
  float& aMax = vertical ? anchorMax.y : anchorMax.x;
  float& delta = vertical ? sizeDelta.y : sizeDelta.x;
  float& pos = vertical ? anchoredPosition.y : anchoredPosition.x;
  float p = vertical ? pivot.y : pivot.x;
  aMin = aMax = anchor;
  delta = size;
  // At the far edge the inset counts inwards, hence the minus: inset 10, size 40 and pivot 0.5
  // give -30, so the rectangle ends 10 short of the edge.
  pos = farEdge ? -inset - size * (1 - p) : inset + size * p;
}

// With no offset and no added size, resolve returns the parent's rectangle whatever the pivot is.
void LayoutRect::stretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

RC_REGISTRATION(LayoutRect) {
  types.component<LayoutRect>("LayoutRect")
      .field("anchorMin", &LayoutRect::anchorMin, "lower-left anchor, fractions of the parent rectangle (0..1, y up)")
      .field("anchorMax", &LayoutRect::anchorMax,
             "upper-right anchor; equal to anchorMin gives a fixed size, apart stretches with the parent")
      .field("pivot", &LayoutRect::pivot,
             "the point of the rectangle that anchoredPosition places (fractions of its size)")
      .field("anchoredPosition", &LayoutRect::anchoredPosition,
             "canvas units: the pivot's offset from the anchors' reference point")
      .field("sizeDelta", &LayoutRect::sizeDelta,
             "canvas units: the size (fixed anchors), or what it adds to the anchors' span (stretched)");
}

}  // namespace rc
