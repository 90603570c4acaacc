#pragma once
// Quon_PausePanelManager: the publisher's tip panel (a line of text and one button) and pause panel (a picture
// and one "继续游戏" button that freezes game time while it is open), on "Quon_PausePanelManager", whose canvas
// draws above every other one.
//
// Three uses: the timed healthy-gaming reminder (定时提示, every TipDelay seconds of game time after a first
// wait of 1.5 × TipDelay); a tip on demand, optionally with its button locked behind a countdown; and a tip with
// a callback — the asking object is renamed with the "_Vesk" suffix until the player has confirmed the tip and
// left the pause panel, and then receives the message `MethodName(CallBackValue)` 0.1 s of game time later.
//
// The hierarchy is built by the editor set-up (reset, `ricochet author --reset`) and stored with the scene;
// at run time the manager only finds and wires it. A singleton: the first manager created is `instance` (its
// object survives scene loads with 跨场景展示); a later one destroys its own object. The pending-callback
// record is static, shared by the whole game, and set and cleared as one. Host messages may call "ShowTip"
// (with the tip's text) and "CallBack". Main thread only.
//
// In a level scene (its name starts with "Level") a tip holds game time while it is up: the level does not run
// on under it, and a press on it begins while time stands still, so the level's input leaves it alone. The
// pause panel it leads to keeps time frozen, and its resume gives back the scale saved with the tip.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rc {
class Button;
class Text;
}  // namespace rc

class Quon_PausePanelManager : public rc::Component {
public:
  static constexpr const char* kObjectName = "Quon_PausePanelManager";
  static constexpr const char* kLevelScenePrefix = "Level";  // scenes where a tip holds game time

  std::string 健康提示 = "健康游戏提醒：请合理安排游戏时间。";  // the timed reminder's text
  std::vector<std::string> 宣传图;                              // sprites the pause panel's picture is drawn from
  bool 定时提示 = false;                                        // the timed reminder runs
  int TipDelay = 30;                                            // seconds of game time between reminders
  bool 跨场景展示 = true;                                       // the manager survives scene loads
  rc::Ref<rc::SceneObject> TipPanel;
  rc::Ref<rc::Text> TipPanelText;
  rc::Ref<rc::SceneObject> PausePanel;
  float m_TimeScale = 1;  // the time scale saved with a tip, restored when the player resumes

  static rc::Ref<Quon_PausePanelManager> instance;
  // The pending-callback record (all empty when none is pending). GameObjectName holds the object itself.
  static rc::Ref<rc::SceneObject> GameObjectName;
  static std::string preGameObjectName;
  static std::string MethodName;
  static std::string CallBackValue;
  static constexpr const char* Quon_TYPE = "_Vesk";

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  // Editor set-up: names the object, puts its canvas on top (sorting order 32767, scaled against 1280 × 720)
  // and builds the panels that are not set yet. Running it again changes nothing.
  void reset() override;

  // A random sprite name of 宣传图, or "" when it is not set or empty.
  std::string RandomImage();
  // The timed reminder: shows 健康提示 unless a callback is pending, and schedules itself again.
  void ShowTip();
  // Shows `info` unless a callback is pending.
  void ShowTip(const std::string& info);
  // The same, with the tip's button locked for `Delay` seconds of real time behind a countdown on its label
  // (the countdown runs even when the tip is then not shown).
  void ShowTip(const std::string& info, int Delay);
  // Shows `info` and records a callback: `object` is renamed with the "_Vesk" suffix and later receives
  // `method(value)`. Replaces any pending record.
  void ShowTip(rc::SceneObject& object, const std::string& method, const std::string& value, const std::string& info);
  // Restores the saved time scale and delivers the pending callback, if any.
  void CallBack();
  // Holds the game behind the pause panel, as the tip's confirmation does but with no tip and no ads (the app
  // left mid-level: a call, the home button, a minimised window). Its "继续游戏" restores the time scale of now.
  // Nothing when the pause panel or a tip is already up: that one holds the game and answers for it.
  void Pause();

  // Whether a callback is pending.
  static bool callbackPending() { return !preGameObjectName.empty(); }

  // Builders of the editor set-up (children of the manager's object, local scale 1).
  rc::SceneObject& CreatePanel(const std::string& name);
  rc::Text& CreateText(rc::SceneObject& panel);
  rc::SceneObject& CreateButton(rc::SceneObject& panel, const std::string& label);

private:
  void ShowOV();
  void ShowAD(const std::string& method);
  void onTipConfirm();
  void onResume();
  void openPausePanel();
  void show(const std::string& text);
  void holdLevel();
  rc::Button* tipButton() const;
  rc::Routine TipBtnDelay(int DelayTime, rc::Ref<rc::Button> btn);
  void endCountdown();
  static void clearRecord();

  // The countdown running on the tip's button, and the label it will restore.
  rc::RoutineId countdown_ = 0;
  rc::Ref<rc::Text> countdownLabel_;
  std::string countdownText_;
  rc::Ref<rc::Button> countdownButton_;
};
