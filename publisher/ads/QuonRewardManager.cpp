/*
 * Holds the reward of the latest video request and pays it when the host's RewardCallBack message
 * arrives. The slot is static, while the object, kept across scene loads, gives the host a name to
 * address.
 */
#include "publisher/ads/QuonRewardManager.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "publisher/ads/Quon_KuoZhan.h"

rc::Ref<QuonRewardManager> QuonRewardManager::instance;
std::function<void()> QuonRewardManager::rewardAction;

void QuonRewardManager::awake() {
  if (instance && instance.get() != this) {
    engine().destroy(object());
    return;
  }
  instance = this;
  engine().keepAcrossLoads(object().root());
}

// A second callback without a new request finds the slot empty and pays nothing.
void QuonRewardManager::RewardCallBack() {
  // Empty the slot before running the reward: a reward that asks for another video keeps that new reward.
  std::function<void()> reward = std::exchange(rewardAction, nullptr);
  if (reward) reward();
}

void QuonRewardManager::Reset() {
  if (object().name() != kObjectName) object().setName(kObjectName);
  Quon_KuoZhan::Zero(placement());
  rc::Log::info("激励管理器已就绪");
}

RC_REGISTRATION(QuonRewardManager) {
  types.component<QuonRewardManager>("QuonRewardManager").message("RewardCallBack", &QuonRewardManager::RewardCallBack);
}
