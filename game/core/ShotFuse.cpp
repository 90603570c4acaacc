/*
 * Finds an object's fuse of a given kind and registers the type.
 */
#include "game/core/ShotFuse.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

ShotFuse* ShotFuse::on(const rc::SceneObject& object, Kind kind) {
  ShotFuse* found = nullptr;
  // The visit does not stop at a match, so the !found test keeps the first one; with none, the
  // result is null.
  object.forEachComponent<ShotFuse>([&](ShotFuse* fuse) {
    if (!found && fuse->fuseKind() == kind) found = fuse;
  });
  return found;
}

RC_REGISTRATION(ShotFuse) { types.component<ShotFuse>("ShotFuse"); }
