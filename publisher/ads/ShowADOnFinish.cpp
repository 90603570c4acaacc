/*
 * Asks for the finish ad each time onEnable runs, with no count or delay.
 */
#include "publisher/ads/ShowADOnFinish.h"

#include "platform/core/TypeRegistry.h"
#include "publisher/ads/QuonADManager.h"

void ShowADOnFinish::onEnable() { QuonADManager::ShowADOnFinish(); }

RC_REGISTRATION(ShowADOnFinish) { types.component<ShowADOnFinish>("ShowADOnFinish"); }
