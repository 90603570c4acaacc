/*
 * Stops game time while its panel is open and locks the panel's button for the first two seconds.
 * Opening saves the current time scale, and closing gives that scale back.
 */
#include "publisher/panels/Quon_PausePanelController.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace {
rc::Button* panelButton(const rc::SceneObject& panel) { return panel.getComponentInChildren<rc::Button>(true); }
}  // namespace

void Quon_PausePanelController::reset() {
  if (object().name() != PanelName) object().setName(PanelName);
}

void Quon_PausePanelController::onEnable() {
  // Has to be read before the next line, or the saved scale would be 0 and closing the panel would
  // leave the game frozen.
  PauseTimeScale = engine().clock().timeScale();
  engine().clock().setTimeScale(0);
  // Switched off, not hidden: the button stays in view but ignores clicks.
  if (rc::Button* button = panelButton(object())) button->setEnabled(false);
  startRoutine(ButtonCanClick(2));
}

void Quon_PausePanelController::onDisable() { engine().clock().setTimeScale(PauseTimeScale); }

// Waits in real seconds, since a wait in game time would never end at scale 0.
rc::Routine Quon_PausePanelController::ButtonCanClick(float time) {
  co_await rc::realSeconds(time);
  if (rc::Button* button = panelButton(object())) button->setEnabled(true);
}

RC_REGISTRATION(Quon_PausePanelController) {
  types.component<Quon_PausePanelController>("Quon_PausePanelController")
      .field("PauseTimeScale", &Quon_PausePanelController::PauseTimeScale,
             "the game time scale saved when the panel opened");
}
