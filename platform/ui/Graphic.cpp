/*
 * Registers Graphic, the component type that Image and Text build on, with the colour and pointer
 * fields they share.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/TypeRegistry.h"

namespace rc {

RC_REGISTRATION(Graphic) {
  types.component<Graphic>("Graphic")
      .field("color", &Graphic::color, "colour the element is drawn in (multiplied with its sprite or text)")
      .field("raycastTarget", &Graphic::raycastTarget,
             "catches the pointer inside its rectangle, blocking what lies beneath");
}

}  // namespace rc
