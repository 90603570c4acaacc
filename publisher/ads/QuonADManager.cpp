/*
 * Turns the game's ad requests into host calls by method name. The shortcuts and the ShowAD
 * overloads end in request, which logs the signature the host should offer when a call fails. One
 * ShowOV overload holds its ads back by a click count kept in the settings store. Assigning a
 * function to ShowVideo parks it in QuonRewardManager and asks for a video; the host's later
 * RewardCallBack message runs it. None of these requests reads the component instance.
 */
#include "publisher/ads/QuonADManager.h"

#include <climits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"
#include "platform/store/SettingsStore.h"
#include "publisher/ads/QuonRewardManager.h"
#include "publisher/ads/Quon_KuoZhan.h"
#include "publisher/ads/ShowADManager.h"

rc::Ref<QuonADManager> QuonADManager::_instance;
// Const, yet assignable: its operator= is a const member that writes to QuonRewardManager's static
// slot instead of to this object.
const QuonADManager::ShowVideoProperty QuonADManager::ShowVideo{};

namespace {

// The host developer reads these lines to see which method the activity still has to implement.
void request(const std::string& method, std::vector<std::string> args) {
  static const char* const kEndings[] = {
      "()没有实现",
      "(String GameObjectName)没有实现",
      "(String GameObjectName,String Method)没有实现",
      "(String GameObjectName,String Method,String CallbackValue)没有实现",
  };
  // Read before the move, since a moved-from vector has no dependable size. It also picks the
  // ending, so request takes at most three arguments.
  size_t count = args.size();
  if (!rc::HostService::callCurrent(method, std::move(args))) rc::Log::info("接口：" + method + kEndings[count]);
}

}  // namespace

void QuonADManager::awake() {
  // A second copy takes its whole object down with it, including the other components there; the
  // first instance stays.
  if (_instance && _instance.get() != this) {
    engine().destroy(object());
    return;
  }
  _instance = this;
}

void QuonADManager::reset() {
  if (object().name() != "Quon_ADManager") object().setName("Quon_ADManager");
  Quon_KuoZhan::Zero(placement());
  // ShowADManager::reset does the same in the other direction, so setting up either one brings in
  // its partner, and the check avoids a duplicate.
  rc::Log::info("广告管理器已就绪");
  // The button ad registry lives beside the manager on the same object.
  if (!getComponent<ShowADManager>()) object().addComponent<ShowADManager>();
}

void QuonADManager::ShowTestNative() { ShowAD("ShowTestNative"); }
void QuonADManager::ShowTestTable() { ShowAD("ShowTestChaPing"); }
void QuonADManager::ShowADOnPlay() { ShowAD("ShowADOnPlay"); }
void QuonADManager::ShowADOnAnyWhere() { ShowAD("ShowADOnAnyWhere"); }
void QuonADManager::ShowADOnStart() { ShowAD("ShowADOnStart"); }
void QuonADManager::ShowADOnSetting() { ShowAD("ShowADOnSetting"); }
void QuonADManager::ShowADOnFinish() { ShowAD("ShowADOnFinish"); }
void QuonADManager::ShowADOnPause() { ShowAD("ShowADOnPause"); }
void QuonADManager::ShowADOnBack() { ShowAD("ShowADOnBack"); }
void QuonADManager::VeltExit() { ShowAD("VeltExit"); }
void QuonADManager::ShowOPPO() { ShowAD("ShowOPPO"); }
void QuonADManager::ShowVIVO() { ShowAD("ShowVIVO"); }
void QuonADManager::Show233() { ShowAD("Show233"); }
void QuonADManager::ShowSanXing() { ShowAD("ShowSanXing"); }

void QuonADManager::ShowOV() {
  ShowOPPO();
  ShowVIVO();
}

void QuonADManager::ShowOV(const std::string& Key, int clickNum) {
  rc::Engine* engine = rc::Engine::current();
  rc::SettingsStore* store = engine ? engine->service<rc::SettingsStore>() : nullptr;
  if (!store) {
    // Without a store the count cannot grow: every call is the first.
    rc::Log::warning("ShowOV(" + Key + "): no settings store, the count starts at 0 every time");
    // The same test as the stored path with a count of 1, so only a clickNum of 0 or less shows
    // the ads here.
    if (1 > clickNum) ShowOV();
    return;
  }
  int count = store->getInt(Key, 0);
  // Stops at INT_MAX because adding 1 to it would overflow, which is undefined for int.
  store->setInt(Key, count < INT_MAX ? count + 1 : INT_MAX);  // a stored value is outside data
  // With clickNum 2 the stored count goes 1, 2, 3; the third call finds 3 > 2, returns it to 0 and
  // asks for both ads.
  if (store->getInt(Key, 0) > clickNum) {
    store->setInt(Key, 0);
    ShowOPPO();
    ShowVIVO();
  }
}

void QuonADManager::ShowAD(const std::string& ADName) { request(ADName, {}); }
void QuonADManager::ShowAD(const std::string& ADName, const std::string& GameObjectName) {
  request(ADName, {GameObjectName});
}
void QuonADManager::ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method) {
  request(ADName, {GameObjectName, Method});
}
void QuonADManager::ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method,
                           const std::string& Value) {
  request(ADName, {GameObjectName, Method, Value});
}

void QuonADManager::ShowVideoAD(const std::string& GameObjectName, const std::string& Method,
                                const std::string& Value) {
  ShowAD("ShowVideo", GameObjectName, Method, Value);
}

// Runs on "ShowVideo = function". The reward must be in the slot before the host is called,
// because the answer carries no reward, only the name of the method to run.
void QuonADManager::ShowVideoProperty::operator=(std::function<void()> reward) const {
  // A reward still pending from an earlier request is dropped: only the latest video pays out.
  QuonRewardManager::rewardAction = nullptr;
  QuonRewardManager::rewardAction = std::move(reward);
  // The host addresses its answer to an object by name, so one must exist before the request;
  // Reset gives the new object that name.
  if (!QuonRewardManager::instance) {
    if (rc::Engine* engine = rc::Engine::current()) {
      rc::SceneObject& object = engine->createObject("GameObject");
      QuonRewardManager& manager = object.addComponent<QuonRewardManager>();
      manager.Reset();
    }
  }
  // Without an engine there is no object to call back; the request still goes out (and is logged as failed).
  std::string name = QuonRewardManager::instance ? QuonRewardManager::instance->object().name()
                                                 : std::string(QuonRewardManager::kObjectName);
  // The method name must match the message name that QuonRewardManager registers, or the answer
  // finds no handler.
  ShowVideoAD(name, "RewardCallBack", "");
}

RC_REGISTRATION(QuonADManager) { types.component<QuonADManager>("QuonADManager"); }
