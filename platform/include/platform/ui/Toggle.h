#pragma once
// Toggle: an on/off widget. A click or submit flips it; every change of `isOn` through setIsOn (a click
// included) emits `onValueChanged` with the new value, on and off alike. `graphic` (the check mark) is enabled
// while on.
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"

namespace rc {

class TypeRegistry;
void registerUiTypes(TypeRegistry& types);

class Toggle : public Selectable {
public:
  Ref<Graphic> graphic;
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Emits onValueChanged when the value changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  void awake() override { showGraphic(); }
  void onPointerClick(const PointerEvent&) override { flip(); }
  void onSubmit() override { flip(); }

private:
  friend void rcRegister_Toggle(class TypeRegistry&);  // its registration block, in Toggle.cpp
  void flip() {
    if (isInteractable()) setIsOn(!isOn_);
  }
  void showGraphic();
  bool isOn_ = true;
};

}  // namespace rc
