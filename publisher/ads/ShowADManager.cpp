/*
 * Listens to the buttons and toggles of the loaded scenes and decides by object name which ads a
 * click asks for. awake loads and checks the name lists, then subscribes to scene loads; each new
 * scene passes through isNewScene to CreateListener, which hooks the widgets. Every listener ends
 * in the static ClickEvent, which first applies key-driven list edits and then sends the requests
 * through QuonADManager. Widgets created later are hooked only after a refresh click.
 */
#include "publisher/ads/ShowADManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Result.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "publisher/ads/QuonADManager.h"
#include "publisher/ads/Quon_KuoZhan.h"

rc::Ref<ShowADManager> ShowADManager::_instance;
// Null means the registry is off. It is set only after validate succeeds, so code that finds it
// non-null can index it by category.
std::shared_ptr<ADList> ShowADManager::_ADList;

namespace {

constexpr const char* kAssetName = "btnManager";
const std::string kQuote = "\"";

bool keysHeld(const char* a, const char* b) {
  rc::Engine* engine = rc::Engine::current();
  return engine && engine->input().keyHeld(a) && engine->input().keyHeld(b);
}

}  // namespace

void ShowADManager::awake() {
  // This test comes before the static list is cleared; otherwise a duplicate would switch off the
  // running registry.
  if (_instance && _instance.get() != this) {
    engine().destroy(object());
    return;
  }
  _instance = this;
  _ADList.reset();
  auto loaded = rc::tryLoad([this] { return engine().loadAsset<ADList>(kAssetName); });
  if (!loaded) {
    rc::Log::error("button ad registry: " + loaded.error().text() + "; the registry is off");
  } else {
    // Key edits change the lists for the rest of the run: work on a copy of the shared asset.
    auto lists = std::make_shared<ADList>(**loaded);
    if (rc::Result<void> usable = lists->validate(); usable) _ADList = std::move(lists);
    else
      rc::Log::error("button ad registry: resource '" + std::string(kAssetName) + "': " + usable.error().text() +
                     "; the registry is off");
  }
  engine().keepAcrossLoads(object());
  if (!_ADList) return;
  engine().sceneLoaded.connect(this, [this](const std::string&, int) {
    // Recorded before isNewScene runs, because activeSceneLoaded compares the active scene with
    // it.
    lastLoadedScene_.reset(engine().activeScene());
    isNewScene();
  });
  // While this is set, activeSceneLoaded answers false unless the load event has named the scene,
  // so the first check normally schedules a retry in 0.5 seconds. Whichever comes first, event or
  // retry, hooks the scene.
  creating_ = true;
  isNewScene();
  creating_ = false;
}

void ShowADManager::onDestroy() { engine().sceneLoaded.disconnect(this); }

void ShowADManager::reset() {
  Quon_KuoZhan::Zero(placement());
  rc::Log::info("按钮检测器已就绪");
  if (!getComponent<QuonADManager>()) object().addComponent<QuonADManager>();
  if (object().name() != "Quon_ADManager") object().setName("Quon_ADManager");
}

bool ShowADManager::activeSceneLoaded() const {
  // A scene is built before its load event; the registry's own creation happens while its scene is still
  // being built, so there the scene counts as loaded only once the event has named it.
  if (lastLoadedScene_ && engine().activeScene() == lastLoadedScene_.get()) return true;
  return !creating_;
}

void ShowADManager::isNewScene() {
  rc::Log::info("检测场景加载是否完成");
  // The load event and a pending retry can both arrive for one scene; the later one stops here
  // instead of hooking the same widgets again.
  if (_thisScene && engine().activeScene() == _thisScene.get()) return;
  if (activeSceneLoaded()) CreateListener();
  else invoke(&ShowADManager::isNewScene, 0.5, "isNewScene");
}

// Visits a parent before its children. An object about to be destroyed is skipped together with
// everything below it.
template <class F>
void ShowADManager::forEachSceneObject(F&& visit) const {
  std::function<void(rc::SceneObject&)> walk = [&](rc::SceneObject& o) {
    if (o.pendingDestroy()) return;
    visit(o);
    for (const auto& child : o.children()) walk(*child);
  };
  for (rc::SceneObject* root : engine().roots(rc::FindScope::LoadedScenes)) walk(*root);
}

void ShowADManager::CreateListener() {
  _allButton.clear();
  _allToggle.clear();
  // Marks the scene as handled, which is what makes later isNewScene calls for it return early.
  _thisScene.reset(engine().activeScene());
  rc::Log::info("新场景已加载，场景名字" + engine().activeSceneName());
  forEachSceneObject([&](rc::SceneObject& o) {
    if (auto* b = o.getComponent<rc::Button>()) _allButton.emplace_back(b);
    if (auto* t = o.getComponent<rc::Toggle>()) _allToggle.emplace_back(t);
  });
  // A listener asks with its widget's name as it is at the click. (Naming whatever widget stands at the
  // listener's position in the list would give a widget that survives scene loads a stranger's name once the
  // list is rebuilt for the next scene; in every other case the two are the same widget.)
  for (const rc::Ref<rc::Button>& b : _allButton) {
    rc::Ref<rc::Button> own = b;
    own->onClick.connect(this, [own] {
      if (own) ClickEvent(own->object().name());
    });
  }
  for (const rc::Ref<rc::Toggle>& t : _allToggle) {
    rc::Ref<rc::Toggle> own = t;
    // The new state is ignored, so switching on and switching off both count as a click.
    own->onValueChanged.connect(this, [own](bool) {
      if (own) ClickEvent(own->object().name());
    });
  }
}

// Static so that ClickEvent can pass it as a plain action. Widgets created during the one-second
// delay are still found, as the scan runs at its end.
void ShowADManager::RefreshBtnList() {
  rc::Log::info("更新列表");
  if (_instance) _instance->invoke(&ShowADManager::RefreshBtnList_Con, 1.0, "RefreshBtnList_Con");
}

// Hooks only widgets not yet in the lists, compared by pointer, so those already listed do not get
// a second listener. Nothing is dropped here; CreateListener empties the lists.
void ShowADManager::RefreshBtnList_Con() {
  if (!_ADList) return;
  auto known = [](const auto& list, const auto* widget) {
    for (const auto& r : list)
      if (r.get() == widget) return true;
    return false;
  };
  forEachSceneObject([&](rc::SceneObject& o) {
    if (auto* b = o.getComponent<rc::Button>(); b && !known(_allButton, b)) {
      rc::Ref<rc::Button> ref(b);
      b->onClick.connect(this, [ref] {
        if (ref) ClickEvent(ref->object().name());
      });
      _allButton.push_back(ref);
    }
    if (auto* t = o.getComponent<rc::Toggle>(); t && !known(_allToggle, t)) {
      rc::Ref<rc::Toggle> ref(t);
      t->onValueChanged.connect(this, [ref](bool) {
        if (ref) ClickEvent(ref->object().name());
      });
      _allToggle.push_back(ref);
    }
  });
}

void ShowADManager::ShowClickTipe(const std::string& info) { (void)info; }

bool ShowADManager::checkButton(ADType ad_type, const std::string& btn_name) {
  return _ADList && _ADList->list(ad_type).Contains(btn_name);
}

// The result says whether the name is in the list, not whether the host showed an ad: a failed
// host call still gives true.
bool ShowADManager::checkButton(ADType ad_type, const std::string& btn_name, const std::function<void()>& ADMethpd) {
  if (!checkButton(ad_type, btn_name)) return false;
  ShowClickTipe("按钮 " + kQuote + btn_name + kQuote + " 是 " + adTypeName(ad_type) + " 。");
  if (ADMethpd) ADMethpd();
  return true;
}

// Needs a loaded list, which ClickEvent checks first. The name is not taken out of other
// categories, so it can belong to several at once.
void ShowADManager::AdAddBtn(const char* key_1, const char* key_2, ADType adType, const std::string& btn_name) {
  if (!keysHeld(key_1, key_2)) return;
  BtnList& list = _ADList->list(adType);
  // Add would append a duplicate, and Remove takes only one occurrence, so a repeated name would
  // survive a removal.
  if (list.Contains(btn_name)) return;
  list.Add(btn_name);
  ShowClickTipe("按钮" + kQuote + btn_name + kQuote + "更换为 " + adTypeName(adType) + " 。");
}

// Searches every category, since a name can stand in several, and takes one occurrence from each.
void ShowADManager::AdRemoveBtn(const char* key_1, const char* key_2, const std::string& btn_name) {
  if (!keysHeld(key_1, key_2)) return;
  for (BtnList& list : _ADList->按钮列表) {
    if (!list.Contains(btn_name)) continue;
    list.Remove(btn_name);
    ShowClickTipe("按钮" + kQuote + btn_name + kQuote + "从列表 " + list.name + " 移除。");
  }
}

// Edits come before the lookups, so they count for the same click. Holding T and V on an unlisted
// button puts it in 激励广告的按钮, and that very click no longer asks for the anywhere ad. Removal runs
// last, so with T, H and D held the name is added and then taken out again.
void ShowADManager::ClickEvent(const std::string& btn_name) {
  if (!_ADList) return;
  AdAddBtn("A", "N", ADType::OV都弹广告按钮, btn_name);
  AdAddBtn("A", "O", ADType::OPPO广告的按钮, btn_name);
  AdAddBtn("A", "V", ADType::VIVO广告的按钮, btn_name);
  AdAddBtn("T", "N", ADType::测试原生的按钮, btn_name);
  AdAddBtn("T", "I", ADType::测试插屏的按钮, btn_name);
  AdAddBtn("T", "P", ADType::游戏操作的按钮, btn_name);
  AdAddBtn("T", "V", ADType::激励广告的按钮, btn_name);
  AdAddBtn("H", "D", ADType::不接广告的按钮, btn_name);
  AdAddBtn("T", "C", ADType::更新列表的按钮, btn_name);
  AdRemoveBtn("T", "D", btn_name);

  // These six checks are independent and do not end the click. A name listed only here asks for
  // the OPPO ad, the VIVO ad and then the anywhere ad. The lambda picks the ShowOV overload
  // without arguments, as the bare name would be ambiguous.
  checkButton(ADType::OV都弹广告按钮, btn_name, [] { QuonADManager::ShowOV(); });
  checkButton(ADType::OPPO广告的按钮, btn_name, QuonADManager::ShowOPPO);
  checkButton(ADType::VIVO广告的按钮, btn_name, QuonADManager::ShowVIVO);
  checkButton(ADType::测试原生的按钮, btn_name, QuonADManager::ShowTestNative);
  checkButton(ADType::测试插屏的按钮, btn_name, QuonADManager::ShowTestTable);
  checkButton(ADType::更新列表的按钮, btn_name, RefreshBtnList);

  // A match ends the click even if the host call fails, so a gameplay control does not fall
  // through to the anywhere ad.
  if (checkButton(ADType::游戏操作的按钮, btn_name, QuonADManager::ShowADOnPlay)) return;
  // These two categories only suppress the anywhere ad; a name that is also in one of the lists
  // above has already had that ad requested.
  if (checkButton(ADType::激励广告的按钮, btn_name) || checkButton(ADType::不接广告的按钮, btn_name)) return;
  ShowClickTipe("按钮 " + kQuote + btn_name + kQuote + " 是 点哪都弹的按钮 。");
  QuonADManager::ShowADOnAnyWhere();
}

RC_REGISTRATION(ShowADManager) { types.component<ShowADManager>("ShowADManager"); }
