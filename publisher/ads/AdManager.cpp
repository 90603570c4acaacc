/*
 * Registers a component whose ad request has an empty body.
 */
#include "publisher/ads/AdManager.h"

#include "platform/core/TypeRegistry.h"

RC_REGISTRATION(AdManager) { types.component<AdManager>("AdManager"); }
