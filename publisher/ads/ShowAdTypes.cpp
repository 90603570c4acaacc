#include "publisher/ads/ShowAdTypes.h"

#include "platform/core/TypeRegistry.h"

// The lists inside the asset: the label and the names are stored, the category comes from the position.
void registerShowAdTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(ADList);
  RC_RUN_REGISTRATION(ShowADManager);
  RC_RUN_REGISTRATION(ShowADOnPlay);
  RC_RUN_REGISTRATION(ShowADOnAnyWhere);
  RC_RUN_REGISTRATION(ShowADOnFinish);
  RC_RUN_REGISTRATION(ClickAD);
  RC_RUN_REGISTRATION(OV_ClickAD);
}
