/*
 * Keeps a value within a range and mirrors it into the anchors of a fill and a handle rectangle.
 * The setters end in setValueWithoutNotify, which clamps, stores and updates the visuals; setValue
 * adds the change event. dragTo turns a screen position into a fraction of the track and hands it
 * to setNormalizedValue. Anchors are fractions of the parent, so both parts follow a resize
 * without another update.
 */
#include "platform/ui/Slider.h"

#include "platform/core/TypeRegistry.h"

#include <cmath>

namespace rc {

float Slider::clampValue(float v) const {
  // NaN and both infinities fall back to min_, not to the nearer end.
  if (!std::isfinite(v)) v = min_;
  // min_ may be above max_, which makes the slider run downwards, but the clamp needs an ordered
  // pair.
  float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
  v = clampf(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  float range = max_ - min_;
  // Avoids dividing by zero; an empty range counts as the start.
  if (std::fabs(range) < 1e-9f) return 0;
  // The signs cancel in a descending range: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
  return clamp01((value_ - min_) / range);
}

void Slider::setValue(float v) {
  float old = value_;
  setValueWithoutNotify(v);
  // Compares after clamping, so asking for 12 on a 0 to 10 slider already at 10 emits nothing.
  if (value_ != old) onValueChanged.emit(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setMinValue(float v) {
  if (!std::isfinite(v)) return;
  min_ = v;
  // Applies the current value to the new range. This may change it and emit, and the visuals are
  // updated even if it stays the same.
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  if (!std::isfinite(v)) return;
  max_ = v;
  setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  setValue(value_);
}

void Slider::awake() {
  // Authored values may lie outside the authored range; bring them in without telling anyone.
  setValueWithoutNotify(value_);
}

void Slider::dragTo(Vec2 screen) {
  if (!isInteractable()) return;
  // The handle moves inside its container when there is one, otherwise along the slider's own rectangle.
  Rect r = screenRect();
  if (LayoutRect* handle = handleRect.get(); handle && handle->object().parent())
    r = LayoutRect::screenRectOf(*handle->object().parent());
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float length = horizontal ? r.w : r.h;
  if (length <= 0) return;
  float t = horizontal ? (screen.x - r.x) / length : (screen.y - r.y) / length;
  // Until here t counts from the left or bottom; these directions start at the opposite end.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  setNormalizedValue(t);
}

Rect Slider::screenRect() const { return LayoutRect::screenRectOf(object()); }

void Slider::updateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  // A reversed fill grows from the far end: at t 0.25 it spans 0.75 to 1.
  if (LayoutRect* fill = fillRect.get()) {
    set(fill->anchorMin, reversed ? 1 - t : 0);
    set(fill->anchorMax, reversed ? 1 : t);
  }
  // Both anchors meet at one point, so the handle keeps a fixed size along this axis.
  if (LayoutRect* handle = handleRect.get()) {
    float at = reversed ? 1 - t : t;
    set(handle->anchorMin, at);
    set(handle->anchorMax, at);
  }
}

RC_REGISTRATION(Slider) {
  types.component<Slider, Selectable>("Slider")
      .field("minValue", &Slider::min_, "the value at the start of the slider")
      .field("maxValue", &Slider::max_, "the value at the end of the slider")
      .field("value", &Slider::value_, "kept between minValue and maxValue")
      .field("wholeNumbers", &Slider::wholeNumbers_, "the value is rounded to whole numbers")
      .enumField("direction", &Slider::direction,
                 {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}},
                 "which way the value grows along the slider's rectangle")
      .field("fillRect", &Slider::fillRect, "stretched from the start to the value")
      .field("handleRect", &Slider::handleRect, "placed at the value");
}

}  // namespace rc
