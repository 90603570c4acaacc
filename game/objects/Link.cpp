#include "game/objects/Link.h"

void Link::onDestroy() {
  // The handler unsubscribes itself; take it out first so it is not cleared while it runs.
  auto callback = std::move(removeMeFromList);
  removeMeFromList = nullptr;
  if (callback) callback(object());
}
