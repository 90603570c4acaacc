/*
 * Publishes one component type under a string name, tying its authored settings and widget
 * references to member pointers and two of its methods to message names.
 */
#include "publisher/panels/LoadingCanvasTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "publisher/panels/Quon_CanvasController.h"

void registerLoadingCanvasTypes(rc::TypeRegistry& types) {
  // Each string is the key for the member beside it; renaming a key breaks whatever still refers
  // to the old one, even though the code compiles.
  types.component<Quon_CanvasController>("Quon_CanvasController")
      .field("MINI_LOADING_TIME", &Quon_CanvasController::MINI_LOADING_TIME)
      .field("HomePanel", &Quon_CanvasController::HomePanel)
      .field("LoadingPanel", &Quon_CanvasController::LoadingPanel)
      .field("PausePanel", &Quon_CanvasController::PausePanel)
      .field("StartButton", &Quon_CanvasController::StartButton)
      .field("LoadingSlider", &Quon_CanvasController::LoadingSlider)
      .field("_infoText", &Quon_CanvasController::_infoText)
      .field("progressValue", &Quon_CanvasController::progressValue)
      .message("StartGame", &Quon_CanvasController::StartGame)
      .message("closeallPanel", &Quon_CanvasController::closeallPanel);
}
