/*
 * Hooks the buttons and toggles present when it starts, so that each use asks for the anywhere ad.
 * Widgets created after that single pass are not covered.
 */
#include "publisher/ads/ShowADOnAnyWhere.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "publisher/ads/QuonADManager.h"
#include "publisher/ads/Quon_KuoZhan.h"
#include "publisher/ads/SceneWidgets.h"

void ShowADOnAnyWhere::start() { hookSceneWidgets(engine(), QuonADManager::ShowADOnAnyWhere); }

void ShowADOnAnyWhere::reset() {
  Quon_KuoZhan::Zero(placement());
  object().setName("ShowADOnAnyWhere");
}

RC_REGISTRATION(ShowADOnAnyWhere) { types.component<ShowADOnAnyWhere>("ShowADOnAnyWhere"); }
