/*
 * Runs the ad layer's registrations and then the panels' on one registry, so a caller needs only a
 * single call.
 */
#include "publisher/PublisherTypes.h"

#include "platform/core/TypeRegistry.h"
#include "publisher/ads/AdTypes.h"
#include "publisher/ads/ShowAdTypes.h"
#include "publisher/panels/LoadingCanvasTypes.h"
#include "publisher/panels/PanelTypes.h"

void registerPublisherTypes(rc::TypeRegistry& types) {
  // publisher/ads
  registerAdTypes(types);
  registerShowAdTypes(types);
  // publisher/panels
  registerLoadingCanvasTypes(types);
  registerPanelTypes(types);
}
