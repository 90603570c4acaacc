#pragma once
// PointerEvent: what the UI hands to the pointer hooks of Component (onPointerDown/Up/Click, onDrag).
// Built by UiSystem for one delivery and valid only during the hook call; keep copies of the values, not
// of the pointers.
#include "platform/core/Math.h"

namespace rc {

class SceneObject;

struct PointerEvent {
  Vec2 position;                  // screen pixels, origin bottom-left, y up
  Vec2 pressPosition;             // where this press went down (screen pixels)
  Vec2 delta;                     // movement since the previous delivery of this press (pixels)
  SceneObject* target = nullptr;  // the widget's object: the one whose components receive the event
  SceneObject* hit = nullptr;     // the object whose graphic is under the pointer (target or a descendant)
};

}  // namespace rc
