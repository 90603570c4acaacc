/*
 * Shows a tip panel over and over, holding its confirm button disabled through a three-second
 * countdown written on the button. start() looks up the panel and the button's text, hides the
 * panel and schedules the first ShowTip(). Each ShowTip() starts Countdown() and schedules the
 * next showing itself, so the cycle goes on whether or not the player confirms. onConfirm() emits
 * ShowPausePanel and then hides the panel.
 */
#include "publisher/panels/TipTimer.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "publisher/panels/Quon_CanvasController.h"

void TipTimer::start() {
  // A missing child or button is logged and then passed over by null checks, so the remaining
  // steps still run.
  TipPanel = object().child(0);
  if (!TipPanel) rc::Log::error("TipTimer on " + name() + ": the object has no child to use as its tip panel");
  if (!Confirm_btn) rc::Log::error("TipTimer on " + name() + ": Confirm_btn is not set; the tip cannot be confirmed");
  Confirm_Text = Confirm_btn ? Confirm_btn->object().getComponentInChildren<rc::Text>(true) : nullptr;
  if (TipPanel) TipPanel->setActive(false);
  if (Confirm_btn) Confirm_btn->onClick.connect(this, [this] { onConfirm(); });
  invoke(&TipTimer::ShowTip, 60, "ShowTip");
}

void TipTimer::ShowTip() {
  if (TipPanel) TipPanel->setActive(true);
  if (Confirm_btn) Confirm_btn->setEnabled(false);
  startRoutine(Countdown());
  invoke(&TipTimer::ShowTip, 48, "ShowTip");
}

rc::Routine TipTimer::Countdown() {
  for (int i = 3; i >= 1; --i) {
    if (Confirm_Text) Confirm_Text->setText(std::to_string(i));
    co_await rc::seconds(1);
  }
  if (Confirm_Text) Confirm_Text->setText("确认");
  if (Confirm_btn) Confirm_btn->setEnabled(true);
}

void TipTimer::onConfirm() {
  Quon_CanvasController::ShowPausePanel.emit("继续游戏");
  if (TipPanel) TipPanel->setActive(false);
}

RC_REGISTRATION(TipTimer) {
  types.component<TipTimer>("TipTimer")
      .field("TipPanel", &TipTimer::TipPanel, "set at start: the object's first child")
      .field("Confirm_btn", &TipTimer::Confirm_btn, "authored per scene")
      .field("Confirm_Text", &TipTimer::Confirm_Text, "set at start: the first text under Confirm_btn");
}
