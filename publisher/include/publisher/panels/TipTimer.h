#pragma once
// TipTimer: a self-contained reminder panel for scenes that carry one. Its object's first child is the tip
// panel; 60 s of game time after start and then every 48 s the panel opens with its confirm button locked
// behind a 3-2-1 countdown (game time). Confirming hands over to the loading canvas's pause panel
// (Quon_CanvasController::ShowPausePanel with "继续游戏") and closes the tip. Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rc {
class Button;
class Text;
}  // namespace rc

class TipTimer : public rc::Component {
public:
  rc::Ref<rc::SceneObject> TipPanel;  // set at start: the object's first child
  rc::Ref<rc::Button> Confirm_btn;    // authored per scene
  rc::Ref<rc::Text> Confirm_Text;     // set at start: the first text under Confirm_btn

  void start() override;
  // Shows the panel, locks the button behind the countdown and schedules the next tip.
  void ShowTip();
  rc::Routine Countdown();

private:
  void onConfirm();
};
