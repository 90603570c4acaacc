#include "platform/ui/Outline.h"

#include "platform/core/TypeRegistry.h"

namespace rc {

RC_REGISTRATION(Outline) {
  types.component<Outline>("Outline")
      .field("effectColor", &Outline::effectColor)
      .field("effectDistance", &Outline::effectDistance);
}

}  // namespace rc
