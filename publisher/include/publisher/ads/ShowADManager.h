#pragma once
// ShowADManager: the button ad registry. Every button and toggle of each newly loaded scene gets one listener;
// a click (or a toggle change, on and off alike) looks the widget's object name up in the ad list asset
// "btnManager" and asks QuonADManager for the matching ads (see ClickEvent). Holding two letter keys during a
// click edits the lists in memory for the rest of the run.
//
// A singleton on "Quon_ADManager", beside QuonADManager: the first registry created is the instance and keeps
// its object across scene loads; a later one destroys its whole object. Widgets on surviving objects are not
// part of a loaded scene and are registered only in the scene they were created in.
//
// A missing or malformed "btnManager" asset is logged as an error at creation and turns the registry off (no
// listeners, ClickEvent does nothing); the game runs on. Main thread only; the statics are unguarded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "publisher/ads/ADList.h"
#include "publisher/ads/ADType.h"

namespace rc {
class Button;
class Toggle;
}  // namespace rc

class ShowADManager : public rc::Component {
public:
  // The scene whose widgets are registered (none at first). A weak reference: it reads empty once that scene
  // is replaced, so a new scene at the old one's address is never taken for it.
  rc::Ref<const rc::Scene> _thisScene;
  std::vector<rc::Ref<rc::Button>> _allButton;
  std::vector<rc::Ref<rc::Toggle>> _allToggle;

  static rc::Ref<ShowADManager> _instance;

  void awake() override;
  void onDestroy() override;
  // Editor set-up: placement reset, "按钮检测器已就绪", a QuonADManager beside it, the name "Quon_ADManager".
  void reset() override;

  // The click handling for a widget name: key edits, then the category requests (0, 1, 2, 3, 4, 8), then the
  // gameplay ad (category 5) or, for a name in neither 6 nor 7, the anywhere ad.
  static void ClickEvent(const std::string& btn_name);
  // Whether the name is in that category's list (false while the registry is off).
  static bool checkButton(ADType ad_type, const std::string& btn_name);
  // The same; when true also runs `ADMethpd` (if given).
  static bool checkButton(ADType ad_type, const std::string& btn_name, const std::function<void()>& ADMethpd);
  // Logs "更新列表" and has the live registry run RefreshBtnList_Con 1 s of game time later.
  static void RefreshBtnList();
  // Registers the widgets of the loaded scenes that are not registered yet; registered ones get no second
  // listener.
  void RefreshBtnList_Con();
  // Click-tip hook: the composed tip is handed here and deliberately shown nowhere.
  static void ShowClickTipe(const std::string& info);
  // The live registry, or null.
  ShowADManager* ShowADOnAnyWhereInstance() const { return _instance.get(); }

  // The lists in use (null while the registry is off). Tests and tools read them; key edits change them.
  static ADList* adList() { return _ADList.get(); }

private:
  static void AdAddBtn(const char* key_1, const char* key_2, ADType adType, const std::string& btn_name);
  static void AdRemoveBtn(const char* key_1, const char* key_2, const std::string& btn_name);
  void isNewScene();
  void CreateListener();
  bool activeSceneLoaded() const;
  template <class F>
  void forEachSceneObject(F&& visit) const;

  static std::shared_ptr<ADList> _ADList;

  // The scene of the latest load event.
  rc::Ref<const rc::Scene> lastLoadedScene_;
  bool creating_ = false;
};
