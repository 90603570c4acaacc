/*
 * Switches its own object off in the first update that finds t above Timetodeactive. The
 * comparison is strict: with both at 3 the object stays on.
 */
#include "game/objects/Jov_DeactiveAfterTime.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

void Jov_DeactiveAfterTime::update() {
  if (t > Timetodeactive) object().setActive(false);
}

RC_REGISTRATION(Jov_DeactiveAfterTime) {
  types.component<Jov_DeactiveAfterTime>("Jov_DeactiveAfterTime")
      .field("Timetodeactive", &Jov_DeactiveAfterTime::Timetodeactive,
             "the object switches itself off once t is greater than this")
      .field("t", &Jov_DeactiveAfterTime::t,
             "compared with Timetodeactive every frame; nothing in the game advances it");
}
