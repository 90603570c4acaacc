#pragma once
// QuonADManager: the one place through which the game asks the host activity for an ad by name.
//
// Every request is static: any code may call it at any time on the main thread, with or without a live manager
// object, and each turns into one host call (ShowOV(): two). A call that fails (no host, the host lacks the
// method, the host threw) is logged as one line "接口：<method>...没有实现" and the game goes on; nothing is
// returned. Requests reach the host of the current engine (rc::Engine::current()).
//
// The component itself only claims the singleton: the first manager created is the instance; a later one
// destroys its own object at the end of that frame. Its object is "Quon_ADManager", kept across scene loads by
// the button ad registry beside it.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class QuonADManager : public rc::Component {
public:
  void awake() override;
  // Editor set-up: names the object "Quon_ADManager", resets its placement, logs "广告管理器已就绪" and attaches
  // the button ad registry (ShowADManager) beside it if it is not there yet.
  void reset() override;

  // Named interstitial, native and banner requests: each calls the host method of (nearly) the same name with
  // no argument. ShowTestTable asks for "ShowTestChaPing".
  static void ShowTestNative();
  static void ShowTestTable();
  static void ShowADOnPlay();
  static void ShowADOnAnyWhere();
  static void ShowADOnStart();
  static void ShowADOnSetting();
  static void ShowADOnFinish();
  static void ShowADOnPause();
  static void ShowADOnBack();
  static void VeltExit();  // the host closes the application
  static void ShowOPPO();
  static void ShowVIVO();
  static void Show233();
  static void ShowSanXing();

  // ShowOPPO, then ShowVIVO.
  static void ShowOV();
  // Counted: adds one to the settings store's counter under `Key` (absent: 0); once it exceeds `clickNum` it is
  // set back to 0 and ShowOV() runs. With clickNum 2 that is every third call, across restarts.
  static void ShowOV(const std::string& Key, int clickNum);

  // Host method `ADName` with the other texts, in order, as its arguments.
  static void ShowAD(const std::string& ADName);
  static void ShowAD(const std::string& ADName, const std::string& GameObjectName);
  static void ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method);
  static void ShowAD(const std::string& ADName, const std::string& GameObjectName, const std::string& Method,
                     const std::string& Value);

  // The rewarded video, a write-only property: `QuonADManager::ShowVideo = [] { ... };`. The reward replaces
  // any reward still pending and runs once, on the main thread, when the host answers "RewardCallBack" to the
  // reward manager ("Quon_RewardManager", created here on first need).
  struct ShowVideoProperty {
    void operator=(std::function<void()> reward) const;
  };
  static const ShowVideoProperty ShowVideo;

private:
  static void ShowVideoAD(const std::string& GameObjectName, const std::string& Method, const std::string& Value);

  static rc::Ref<QuonADManager> _instance;
};
