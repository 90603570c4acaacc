#pragma once
// Button: emits `onClick` when the pointer goes down and up on it (a click) or when it is submitted (Enter while
// it is the selected widget), if interactable. The other components of its object receive the same pointer hooks.
#include "platform/core/Signal.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Selectable.h"

namespace rc {

class Button : public Selectable {
public:
  // Listeners: connect(owner, fn). Emitted on the main thread during the UI's pointer phase.
  Signal<> onClick;

  void onPointerClick(const PointerEvent&) override { press(); }
  void onSubmit() override { press(); }

private:
  void press() {
    if (isInteractable()) onClick.emit();
  }
};

}  // namespace rc
