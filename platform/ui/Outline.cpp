/*
 * Registers the fields of Outline, which Text::style reads when the component is active and
 * enabled on its object.
 */
#include "platform/ui/Outline.h"

#include "platform/core/TypeRegistry.h"

namespace rc {

RC_REGISTRATION(Outline) {
  types.component<Outline>("Outline")
      .field("effectColor", &Outline::effectColor, "colour of the outline drawn behind the Text of the same object")
      .field("effectDistance", &Outline::effectDistance, "canvas units the outline is offset by (x right, y up)");
}

}  // namespace rc
