/*
 * Holds an on/off state and enables the check mark graphic to match it.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/TypeRegistry.h"

namespace rc {

void Toggle::setIsOn(bool on) {
  // A listener that sets the same value again ends here instead of emitting once more.
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  // State and graphic are already updated when listeners run.
  onValueChanged.emit(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showGraphic();
}

void Toggle::showGraphic() {
  if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

RC_REGISTRATION(Toggle) {
  types.component<Toggle, Selectable>("Toggle")
      .field("isOn", &Toggle::isOn_, "on or off; a click flips it and emits the change")
      .field("graphic", &Toggle::graphic, "the check mark: enabled while on");
}

}  // namespace rc
