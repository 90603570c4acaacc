/*
 * Turns the shoot flag into one dropped bomb: update clears the flag, copies the template at the
 * spawn point and lights the copy's fuse, after which Jov_ParentBomb counts down by itself.
 */
#include "game/objects/Jov_Bomber.h"

#include "game/objects/Jov_ParentBomb.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

void Jov_Bomber::update() {
  if (!shoot) return;
  // Cleared before the template check, so a request made without a template lapses instead of
  // waiting for one.
  shoot = false;
  rc::SceneObject* bomb = Bombs.get();
  if (!bomb) return;
  rc::SceneObject* at = spawnPt.get();
  // Without a spawn point the bomb appears at this object's own position and rotation.
  rc::Placement& p = at ? at->placement() : placement();
  rc::SceneObject& dropped = engine().copy(*bomb, p.position(), p.rotation());
  if (auto* fuse = dropped.getComponent<Jov_ParentBomb>()) fuse->starttime = true;
}

RC_REGISTRATION(Jov_Bomber) {
  types.component<Jov_Bomber, Settling>("Jov_Bomber")
      .field("Bombs", &Jov_Bomber::Bombs, "the bomb template (a body whose object carries Jov_ParentBomb)")
      .field("spawnPt", &Jov_Bomber::spawnPt, "where dropped bombs appear, with its rotation")
      .field("shoot", &Jov_Bomber::shoot, "drop request: one bomb next frame, then cleared")
      .message("Drop", &Jov_Bomber::Drop);
}
