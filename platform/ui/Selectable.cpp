/*
 * Registers the fields shared by the interactive widgets. UiSystem picks one of the three colours
 * while drawing and passes it to the target graphic as a tint, so the graphic's own colour field
 * stays unchanged.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/TypeRegistry.h"

namespace rc {

RC_REGISTRATION(Selectable) {
  types.component<Selectable>("Selectable")
      .field("interactable", &Selectable::interactable,
             "off: the widget swallows the pointer and does nothing, drawn in disabledColor")
      .field("targetGraphic", &Selectable::targetGraphic,
             "the graphic tinted by the widget's state; empty: the first Graphic on its object")
      .field("normalColor", &Selectable::normalColor, "tint while idle")
      .field("pressedColor", &Selectable::pressedColor, "tint while held down under the pointer")
      .field("disabledColor", &Selectable::disabledColor, "tint while not interactable");
}

}  // namespace rc
