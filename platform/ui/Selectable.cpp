#include "platform/ui/Selectable.h"

#include "platform/core/TypeRegistry.h"

namespace rc {

RC_REGISTRATION(Selectable) {
  types.component<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .field("normalColor", &Selectable::normalColor)
      .field("pressedColor", &Selectable::pressedColor)
      .field("disabledColor", &Selectable::disabledColor);
}

}  // namespace rc
