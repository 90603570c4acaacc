/*
 * Runs the registration blocks of four ad components, each defined beside its component.
 */
#include "publisher/ads/AdTypes.h"

#include "platform/core/TypeRegistry.h"

void registerAdTypes(rc::TypeRegistry& types) {
  RC_RUN_REGISTRATION(QuonADManager);
  RC_RUN_REGISTRATION(QuonRewardManager);
  RC_RUN_REGISTRATION(AdManager);
  RC_RUN_REGISTRATION(CleanPackageData);
}
