/*
 * Forwards each enable straight to the static finish request.
 */
#include "publisher/ads/ShowADOnFinish.h"

#include "publisher/ads/QuonADManager.h"

void ShowADOnFinish::onEnable() { QuonADManager::ShowADOnFinish(); }
