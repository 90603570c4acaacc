#include "game/objects/Link.h"

#include "platform/core/TypeRegistry.h"

void Link::onDestroy() {
  // The handler unsubscribes itself; take it out first so it is not cleared while it runs.
  auto callback = std::move(removeMeFromList);
  removeMeFromList = nullptr;
  if (callback) callback(object());
}

RC_REGISTRATION(Link) { types.component<Link>("Link"); }
