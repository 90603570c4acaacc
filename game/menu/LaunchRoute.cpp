#include "game/menu/LaunchRoute.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "publisher/panels/Quon_CanvasController.h"

void LaunchRoute::awake() {
  // The canvas claims the singleton in its start, after every awake of this scene: a live instance here is the
  // survivor of an earlier visit.
  if (Quon_CanvasController::instance) engine().loadScene(1);
}

RC_REGISTRATION(LaunchRoute) { types.component<LaunchRoute>("LaunchRoute"); }
