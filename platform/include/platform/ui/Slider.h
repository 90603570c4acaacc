#pragma once
// Slider: a value between `minValue` and `maxValue` (whole numbers only, if asked), set by code or by pressing
// and dragging along the slider's rectangle. Every change of the value emits `onValueChanged` with the new value.
// `fillRect` (stretched from the start to the value) and `handleRect` (at the value) follow the value when set.
// Setting the bounds clamps the value into them (and emits if that changes it).
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"

namespace rc {

class TypeRegistry;
void registerUiTypes(TypeRegistry& types);

class Slider : public Selectable {
public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Direction direction = Direction::LeftToRight;
  Ref<LayoutRect> fillRect;
  Ref<LayoutRect> handleRect;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  // The value as a fraction 0..1 of the range (0 when the range is empty).
  float normalizedValue() const;

  void setValue(float v);  // clamped (and rounded with wholeNumbers); emits on change
  void setValueWithoutNotify(float v);
  void setNormalizedValue(float t) { setValue(lerpf(min_, max_, clamp01(t))); }
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool on);

  void awake() override;
  void onPointerDown(const PointerEvent& e) override { dragTo(e.position); }
  void onDrag(const PointerEvent& e) override { dragTo(e.position); }

private:
  friend void rcRegister_Slider(class TypeRegistry&);  // its registration block, in Slider.cpp
  float clampValue(float v) const;
  void dragTo(Vec2 screen);
  void updateVisuals();
  Rect screenRect() const;

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
};

}  // namespace rc
