/*
 * Turns a drop request into one copied bomb with its fuse lit; the request is a flag, not a queue,
 * so several before one update give a single bomb.
 */
#include "game/objects/Jov_Bomber.h"

#include "game/objects/Jov_ParentBomb.h"
#include "platform/core/Engine.h"

void Jov_Bomber::update() {
  if (!shoot) return;
  // Cleared before the template is checked, so a request without a template is used up, not kept.
  shoot = false;
  rc::SceneObject* bomb = Bombs.get();
  if (!bomb) return;
  rc::SceneObject* at = spawnPt.get();
  // Without a spawn point the bomb appears at the dropper's own position and rotation.
  rc::Placement& p = at ? at->placement() : placement();
  rc::SceneObject& dropped = engine().copy(*bomb, p.position(), p.rotation());
  if (auto* fuse = dropped.getComponent<Jov_ParentBomb>()) fuse->starttime = true;
}
