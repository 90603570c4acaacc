#pragma once
// Quon_CanvasController: the publisher's loading canvas on "Quon_Canvas" (which also carries the UI canvas, on
// top of every other one). Three panels: home (start button), loading (progress bar) and pause (one line of
// information). Start loads build index 1 in the background, keeps the loading panel up for at least
// MINI_LOADING_TIME seconds (freezing game time for what is left) and then opens the pause panel with
// "进入游戏", asking for the OPPO and VIVO ads.
//
// A singleton: the first controller to start is `instance` and its object survives scene loads; a later one
// destroys its own object at the end of that frame, but closes every panel of the survivor first (its start-up
// raises ALL_Quon_Panel_Close before it is gone). Every controller, live or doomed, listens to both events
// until it is destroyed. The panels and widgets are authored in the launch scene; unset ones are skipped.
// Main thread only.
#include <memory>
#include <string>

#include "platform/core/AsyncLoad.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Signal.h"

namespace rc {
class Button;
class Slider;
class Text;
}  // namespace rc

using Quon_Event = rc::Signal<>;
using PauseEvent = rc::Signal<const std::string& /*info*/>;

class Quon_CanvasController : public rc::Component {
public:
  float MINI_LOADING_TIME = 2;           // seconds the loading panel stays up at least
  std::shared_ptr<rc::AsyncLoad> async;  // the running load of the first game scene, if any
  rc::Ref<rc::SceneObject> HomePanel;
  rc::Ref<rc::SceneObject> LoadingPanel;
  rc::Ref<rc::SceneObject> PausePanel;
  rc::Ref<rc::Button> StartButton;
  rc::Ref<rc::Slider> LoadingSlider;  // display only
  rc::Ref<rc::Text> _infoText;
  float progressValue = 0;  // progress last put on the bar, 0..1

  static rc::Ref<Quon_CanvasController> instance;
  // Any component may raise these; every live controller closes all panels / opens the pause panel.
  static Quon_Event ALL_Quon_Panel_Close;
  static PauseEvent ShowPausePanel;

  void start() override;
  void onDestroy() override;
  // Editor set-up: object named "Quon_Canvas", its canvas drawn above every other (sorting order 32767).
  void reset() override;

  void StartGame();
  // QuonADManager.ShowOPPO, then ShowVIVO; shows PausePanel with `str`.
  void ShowPauseInfo(const std::string& str);
  void closeallPanel();

private:
  rc::Routine LoadFirstScene();
};
