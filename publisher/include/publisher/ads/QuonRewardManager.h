#pragma once
// QuonRewardManager: holds the reward of a rewarded video and is the object the host calls back when it is due.
//
// A singleton on the object "Quon_RewardManager", which survives scene loads: the first manager created is the
// instance; a later one destroys its own object at the end of that frame. QuonADManager::ShowVideo creates it on
// first need. Main thread only.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class QuonRewardManager : public rc::Component {
public:
  // The live manager, or none (a destroyed one counts as none).
  static rc::Ref<QuonRewardManager> instance;
  // The pending reward, or none.
  static std::function<void()> rewardAction;

  void awake() override;
  void reset() override { Reset(); }

  // The host's answer (a message): runs the pending reward once and empties the slot; with none pending it
  // does nothing.
  void RewardCallBack();
  // Set-up of its object: names it "Quon_RewardManager", resets its placement, logs "激励管理器已就绪".
  void Reset();

  static constexpr const char* kObjectName = "Quon_RewardManager";
};
