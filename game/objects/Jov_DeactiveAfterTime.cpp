/*
 * Compares two public fields every frame and switches its object off; equal values leave it on.
 */
#include "game/objects/Jov_DeactiveAfterTime.h"

#include "platform/core/SceneObject.h"

void Jov_DeactiveAfterTime::update() {
  if (t > Timetodeactive) object().setActive(false);
}
