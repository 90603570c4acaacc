/*
 * Hooks the buttons and toggles present at start to the gameplay ad. The listeners belong to the
 * widgets, so they outlast this component.
 */
#include "publisher/ads/ShowADOnPlay.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "publisher/ads/QuonADManager.h"
#include "publisher/ads/Quon_KuoZhan.h"
#include "publisher/ads/SceneWidgets.h"

void ShowADOnPlay::start() { hookSceneWidgets(engine(), QuonADManager::ShowADOnPlay); }

void ShowADOnPlay::reset() {
  Quon_KuoZhan::Zero(placement());
  object().setName("ShowADOnPlay");
}

RC_REGISTRATION(ShowADOnPlay) { types.component<ShowADOnPlay>("ShowADOnPlay"); }
