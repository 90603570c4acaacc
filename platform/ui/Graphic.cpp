#include "platform/ui/Graphic.h"

#include "platform/core/TypeRegistry.h"

namespace rc {

RC_REGISTRATION(Graphic) {
  types.component<Graphic>("Graphic")
      .field("color", &Graphic::color)
      .field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace rc
