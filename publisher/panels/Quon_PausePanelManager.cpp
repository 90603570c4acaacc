/*
 * Shows tips and a pause panel over the game and can report back to the object that asked for a
 * tip. Confirming a tip opens the pause panel; resuming closes it and restores the scale kept in
 * m_TimeScale. A tip raised for an object also records its target, method and value; while that
 * record is pending, timed and plain tips are dropped, and CallBack delivers the message and
 * clears it. reset() builds the panels at authoring time, and start() connects their buttons, so
 * the panels must exist by then.
 */
#include "publisher/panels/Quon_PausePanelManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Text.h"
#include "publisher/panels/Quon_PausePanelController.h"

rc::Ref<Quon_PausePanelManager> Quon_PausePanelManager::instance;
rc::Ref<rc::SceneObject> Quon_PausePanelManager::GameObjectName;
std::string Quon_PausePanelManager::preGameObjectName;
std::string Quon_PausePanelManager::MethodName;
std::string Quon_PausePanelManager::CallBackValue;

namespace {

void showObject(const rc::Ref<rc::SceneObject>& o, bool on) {
  if (o) o->setActive(on);
}

rc::Button* firstButtonUnder(const rc::SceneObject* o) {
  return o ? o->getComponentInChildren<rc::Button>(true) : nullptr;
}

// Adds a rectangle when the object has none, so callers can size it without a check.
rc::LayoutRect& rectOf(rc::SceneObject& o) {
  if (auto* r = o.getComponent<rc::LayoutRect>()) return *r;
  return o.addComponent<rc::LayoutRect>();
}

}  // namespace

// --- the editor set-up -----------------------------------------------------------------------------------

rc::SceneObject& Quon_PausePanelManager::CreatePanel(const std::string& name) {
  // Starts out as 800 by 600; a caller that wants another shape changes it afterwards, as reset()
  // does for the pause panel.
  rc::SceneObject& panel = engine().createObject(name, &object());
  panel.placement().setLocalScale({1, 1, 1});
  rc::LayoutRect& rect = panel.addComponent<rc::LayoutRect>();
  panel.addComponent<rc::Image>();
  rect.anchoredPosition = {0, 0};
  rect.setSizeWithCurrentAnchors(rc::RectAxis::Vertical, 600);
  rect.setSizeWithCurrentAnchors(rc::RectAxis::Horizontal, 800);
  return panel;
}

rc::Text& Quon_PausePanelManager::CreateText(rc::SceneObject& panel) {
  rc::SceneObject& o = engine().createObject("Text", &panel);
  o.placement().setLocalScale({1, 1, 1});
  rc::Text& text = o.addComponent<rc::Text>();
  text.fontSize = 45;
  text.color = {0, 0, 0, 1};
  text.alignment = rc::TextAlign::MiddleCenter;
  rc::LayoutRect& rect = o.addComponent<rc::LayoutRect>();
  rect.anchoredPosition = {0, 0};
  // Taken from the parent, be it a panel or a button, so the parent must have its size before this
  // is called.
  rc::Vec2 size = rectOf(panel).size();
  rect.setSizeWithCurrentAnchors(rc::RectAxis::Vertical, size.y);
  rect.setSizeWithCurrentAnchors(rc::RectAxis::Horizontal, size.x);
  return text;
}

rc::SceneObject& Quon_PausePanelManager::CreateButton(rc::SceneObject& panel, const std::string& label) {
  rc::SceneObject& o = engine().createObject("Button", &panel);
  o.placement().setLocalScale({1, 1, 1});
  rc::LayoutRect& rect = o.addComponent<rc::LayoutRect>();
  o.addComponent<rc::Image>();
  o.addComponent<rc::Button>();
  rect.anchoredPosition = {0, 0};
  rect.setInsetAndSizeFromParentEdge(rc::RectEdge::Bottom, 63, 75);
  rect.setSizeWithCurrentAnchors(rc::RectAxis::Horizontal, 225);
  // Last, because the label copies the button's size, by now 225 by 75.
  CreateText(o).setText(label);
  return o;
}

// Can be run again on a set-up object: panels and text that are already assigned are kept, and
// only what is missing is built.
void Quon_PausePanelManager::reset() {
  if (object().name() != kObjectName) object().setName(kObjectName);
  rc::Canvas* canvas = getComponent<rc::Canvas>();
  if (!canvas) canvas = &object().addComponent<rc::Canvas>();
  canvas->sortingOrder = 32767;
  rc::CanvasScaler* scaler = getComponent<rc::CanvasScaler>();
  if (!scaler) scaler = &object().addComponent<rc::CanvasScaler>();
  scaler->uiScaleMode = rc::CanvasScaler::Mode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};

  if (!TipPanel) TipPanel = &CreatePanel("TipPanel");
  // The confirm button is made together with the text, so a panel whose text is assigned gets no
  // second button.
  if (!TipPanelText) {
    rc::Text& text = CreateText(*TipPanel);
    text.horizontalOverflow = rc::Text::HorizontalOverflow::Wrap;
    text.verticalOverflow = rc::Text::VerticalOverflow::Overflow;
    rc::LayoutRect& rect = rectOf(text.object());
    rect.anchoredPosition = {0, 50};
    rect.setSizeWithCurrentAnchors(rc::RectAxis::Vertical, 300);
    rect.setSizeWithCurrentAnchors(rc::RectAxis::Horizontal, 600);
    text.setText("记得修改一下这个的尺寸");
    TipPanelText = &text;
    CreateButton(*TipPanel, "好的");
  }
  if (!PausePanel) {
    rc::SceneObject& panel = CreatePanel("PausePanel");
    CreateButton(panel, "继续游戏");
    // This reset gives the panel the name by which start() can find it again.
    panel.addComponent<Quon_PausePanelController>().reset();
    // The full canvas, whatever the screen's proportions.
    rectOf(panel).stretchToParent();
    if (rc::Button* button = firstButtonUnder(&panel)) rectOf(button->object()).anchoredPosition = {0, 350};
    // An active pause panel would run its controller's onEnable, which stops game time.
    panel.setActive(false);
    PausePanel = &panel;
  }
}

// --- run time --------------------------------------------------------------------------------------------

void Quon_PausePanelManager::awake() {
  // The first manager wins; a later one destroys itself and leaves instance alone.
  if (instance && instance.get() != this) {
    engine().destroy(object());
    return;
  }
  instance = this;
  if (跨场景展示) engine().keepAcrossLoads(object());
}

void Quon_PausePanelManager::onDestroy() {
  // Only the holder clears the pointer, so a duplicate being destroyed does not unseat the real
  // manager.
  if (instance.get() == this) instance = nullptr;
}

void Quon_PausePanelManager::start() {
  if (instance.get() != this) return;  // a duplicate on its way out
  if (!TipPanel || !TipPanelText)
    rc::Log::error(name() + ": no TipPanel or TipPanelText; run `ricochet author --reset` on this object");
  if (rc::Button* confirm = tipButton()) confirm->onClick.connect(this, [this] { onTipConfirm(); });
  // Covers an object whose PausePanel was not assigned: the first direct child with the
  // controller's panel name is taken.
  if (!PausePanel)
    for (auto& ch : object().children())
      if (ch->name() == Quon_PausePanelController::PanelName) {
        PausePanel = ch.get();
        break;
      }
  if (rc::Button* resume = firstButtonUnder(PausePanel.get())) resume->onClick.connect(this, [this] { onResume(); });
  showObject(TipPanel, false);
  showObject(PausePanel, false);
  // The first reminder comes after one and a half intervals, and ShowTip then books each next one
  // a single interval ahead: with TipDelay 60 that is 90, 150, 210.
  if (定时提示) invoke([this] { ShowTip(); }, TipDelay * 1.5, "ShowTip");
}

rc::Button* Quon_PausePanelManager::tipButton() const { return firstButtonUnder(TipPanel.get()); }

std::string Quon_PausePanelManager::RandomImage() {
  // An empty list has no valid index to draw; the empty name returned instead becomes the
  // picture's sprite.
  if (宣传图.empty()) return {};
  return 宣传图[static_cast<size_t>(engine().random().rangeInt(0, static_cast<int>(宣传图.size())))];
}

// May set the time scale to 0 through holdLevel, so a caller that saves the scale has to do it
// before calling this.
void Quon_PausePanelManager::show(const std::string& text) {
  if (TipPanelText) TipPanelText->setText(text);
  showObject(TipPanel, true);
  holdLevel();
}

// A tip over a level that runs on under it can lose the level while the player reads (a walker reaching its
// friend): in a level it holds game time from the moment it shows, as the pause panel it leads to does, and
// again in a level loaded under it (a restart sets the scale back to 1). The resume handler gives the scale
// saved with the tip back.
void Quon_PausePanelManager::holdLevel() {
  rc::Clock& clock = engine().clock();
  // rfind with position 0 is a starts-with test on the scene's name. Outside level scenes game
  // time runs on under a tip.
  if (clock.timeScale() != 0 && engine().activeSceneName().rfind(kLevelScenePrefix, 0) == 0) clock.setTimeScale(0);
}

// Checked every frame because a level loaded while the tip is up sets the scale back to 1.
void Quon_PausePanelManager::update() {
  if (instance.get() == this && TipPanel && TipPanel->activeSelf()) holdLevel();
}

void Quon_PausePanelManager::ShowTip() {
  m_TimeScale = engine().clock().timeScale();
  if (!callbackPending()) show(健康提示);
  // Booked even when a pending callback kept this tip from showing, or the reminders would end
  // there.
  invoke([this] { ShowTip(); }, TipDelay, "ShowTip");
}

// Dropped without a message to the caller while an earlier tip still owes its callback; otherwise
// the new text would replace the one that callback belongs to.
void Quon_PausePanelManager::ShowTip(const std::string& info) {
  m_TimeScale = engine().clock().timeScale();
  rc::Log::info(preGameObjectName);
  if (!callbackPending()) show(info);
}

void Quon_PausePanelManager::ShowTip(const std::string& info, int Delay) {
  m_TimeScale = engine().clock().timeScale();
  // Before the new routine starts, since that one reads the button's label as its base text.
  endCountdown();
  countdown_ = startRoutine(TipBtnDelay(Delay, tipButton()));
  ShowTip(info);
}

// Shows a tip and remembers whom to tell once the player resumes. The target is renamed with
// Quon_TYPE at its end, so that CallBack can look it up by a name that differs from its namesakes;
// the old name is copied first, to be put back later.
void Quon_PausePanelManager::ShowTip(rc::SceneObject& object, const std::string& method, const std::string& value,
                                     const std::string& info) {
  const std::string objectName = object.name();
  rc::Log::info(objectName + "(" + objectName + "_Vesk)的 " + method + " 方法调用了弹窗.\n值为：" + value +
                " ,提示信息为： " + info);
  preGameObjectName = objectName;
  GameObjectName = &object;
  object.setName(objectName + Quon_TYPE);
  MethodName = method;
  CallBackValue = value;
  show(info);
}

// A second countdown on the same button would take the first one's "好的(2)" for the label and leave it there:
// the running one ends first and puts its label back.
void Quon_PausePanelManager::endCountdown() {
  // 0 stands for no countdown running.
  if (!countdown_) return;
  stopRoutine(countdown_);
  countdown_ = 0;
  if (countdownLabel_) countdownLabel_->setText(countdownText_);
  if (countdownButton_) countdownButton_->setInteractable(true);
}

// Locks the button and counts down on its label. From "好的" and 3 it shows "好的(3)", "好的(2)" and
// "好的(1)" for a second each, then "好的" again. Real seconds are used because a tip in a level stops
// game time.
rc::Routine Quon_PausePanelManager::TipBtnDelay(int DelayTime, rc::Ref<rc::Button> btn) {
  if (!btn) co_return;
  countdownButton_ = btn;
  countdownLabel_ = btn->object().getComponentInChildren<rc::Text>(true);
  countdownText_ = countdownLabel_ ? countdownLabel_->text : std::string();
  btn->setInteractable(false);
  for (int i = DelayTime; i > 0; --i) {
    if (countdownLabel_) countdownLabel_->setText(countdownText_ + "(" + std::to_string(i) + ")");
    co_await rc::realSeconds(1);
  }
  if (countdownLabel_) countdownLabel_->setText(countdownText_);
  // Checked again, as the button may have been destroyed during the waits.
  if (btn) btn->setInteractable(true);
  // Tells endCountdown that there is nothing left to stop or put back.
  countdown_ = 0;
}

// m_TimeScale is left alone here: it still holds the scale to return to, while the clock may
// already stand at 0.
void Quon_PausePanelManager::onTipConfirm() {
  showObject(TipPanel, false);
  openPausePanel();
  ShowOV();
}

// Draws a new picture at each opening; a panel without an image just opens.
void Quon_PausePanelManager::openPausePanel() {
  if (PausePanel) {
    if (auto* picture = PausePanel->getComponent<rc::Image>()) picture->sprite = RandomImage();
  }
  showObject(PausePanel, true);
}

void Quon_PausePanelManager::Pause() {
  auto up = [](const rc::Ref<rc::SceneObject>& panel) { return panel && panel->activeSelf(); };
  // With a panel already up the clock may be at 0, and saving that below would leave the game
  // frozen after resuming.
  if (!PausePanel || up(PausePanel) || up(TipPanel)) return;
  m_TimeScale = engine().clock().timeScale();
  openPausePanel();
}

// The scale is set after the panel is hidden, because the panel's controller gives back the scale
// it saw on opening. After a tip in a level that was 0, so the value saved with the tip, say 1,
// has to be written last.
void Quon_PausePanelManager::onResume() {
  if (GameObjectName) invoke([this] { CallBack(); }, 0.1, "CallBack");
  showObject(PausePanel, false);
  engine().clock().setTimeScale(m_TimeScale);
}

// Runs shortly after resuming, when the pause panel has been closed. The target must still carry
// its suffixed name for the lookup, so its own name is put back only after the message is sent.
void Quon_PausePanelManager::CallBack() {
  engine().clock().setTimeScale(m_TimeScale);
  rc::Log::info("CallBack");
  if (!callbackPending()) return;
  std::string suffixed = preGameObjectName + Quon_TYPE;
  if (rc::SceneObject* target = engine().find(suffixed)) {
    engine().sendMessage(*target, MethodName, CallBackValue);
  } else {
    // Destroyed or switched off meanwhile: the message has nobody to go to, but the record must not stay
    // pending, or every later tip would be blocked for the rest of the game.
    rc::Log::warning("CallBack: no active object named " + suffixed + "; " + MethodName + " is not delivered");
  }
  // Done whether or not the message was delivered: a target that is merely switched off still
  // exists and needs its name back.
  if (GameObjectName) GameObjectName->setName(preGameObjectName);
  rc::Log::info("CallBack：" + MethodName + CallBackValue + preGameObjectName);
  // Last, since the steps above still read the record.
  clearRecord();
}

// Empties all four parts together, so that no later tip is matched with a leftover target, method
// or value.
void Quon_PausePanelManager::clearRecord() {
  GameObjectName = nullptr;
  preGameObjectName.clear();
  MethodName.clear();
  CallBackValue.clear();
}

void Quon_PausePanelManager::ShowOV() {
  ShowAD("ShowOPPO");
  ShowAD("ShowVIVO");
}

// A failed call is the host's business: nothing is logged here.
void Quon_PausePanelManager::ShowAD(const std::string& method) { (void)rc::HostService::callCurrent(method); }

// The cast picks the ShowTip overload with one string, as the bare name would be ambiguous. That
// overload and CallBack are the two methods reachable here by message name.
RC_REGISTRATION(Quon_PausePanelManager) {
  types.component<Quon_PausePanelManager>(Quon_PausePanelManager::kObjectName)
      .field("健康提示", &Quon_PausePanelManager::健康提示, "the timed reminder's text")
      .field("宣传图", &Quon_PausePanelManager::宣传图, "sprites the pause panel's picture is drawn from")
      .field("定时提示", &Quon_PausePanelManager::定时提示, "the timed reminder runs")
      .field("TipDelay", &Quon_PausePanelManager::TipDelay, "seconds of game time between reminders")
      .field("跨场景展示", &Quon_PausePanelManager::跨场景展示, "the manager survives scene loads")
      .field("TipPanel", &Quon_PausePanelManager::TipPanel, "the tip panel (a line of text and one button)")
      .field("TipPanelText", &Quon_PausePanelManager::TipPanelText, "the tip panel's text")
      .field("PausePanel", &Quon_PausePanelManager::PausePanel,
             "the pause panel: a picture and a button; game time freezes while it is open")
      .field("m_TimeScale", &Quon_PausePanelManager::m_TimeScale,
             "the time scale saved with a tip, restored when the player resumes")
      .message("ShowTip",
               static_cast<void (Quon_PausePanelManager::*)(const std::string&)>(&Quon_PausePanelManager::ShowTip))
      .message("CallBack", &Quon_PausePanelManager::CallBack);
}
