/*
 * Gives the ad components their registry names and exposes two host callbacks as messages.
 */
#include "publisher/ads/AdTypes.h"

#include "platform/core/TypeRegistry.h"
#include "publisher/ads/AdManager.h"
#include "publisher/ads/CleanPackageData.h"
#include "publisher/ads/QuonADManager.h"
#include "publisher/ads/QuonRewardManager.h"

void registerAdTypes(rc::TypeRegistry& types) {
  types.component<QuonADManager>("QuonADManager");
  // This string must stay equal to the callback name that QuonADManager sends with a video
  // request.
  types.component<QuonRewardManager>("QuonRewardManager").message("RewardCallBack", &QuonRewardManager::RewardCallBack);
  types.component<AdManager>("AdManager");
  types.component<CleanPackageData>("CleanPackageData")
      .message("CleanPackageCallBack", &CleanPackageData::CleanPackageCallBack);
}
