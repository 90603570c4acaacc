#pragma once
// Jov_Bomber: a bomb dropper. When `shoot` is set (by the scene, or the message "Drop"), the next frame clears
// it and drops one copy of the `Bombs` template at the position and rotation of `spawnPt`, its fuse already
// burning (Jov_ParentBomb::starttime), so it goes off after the template's TimeToExplode.
#include "game/core/Settling.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Jov_Bomber : public Settling {
public:
  bool stillActing() const override { return shoot; }  // a drop is pending
  rc::Template Bombs;                                  // the bomb template (a body whose object carries Jov_ParentBomb)
  rc::Ref<rc::SceneObject> spawnPt;                    // where dropped bombs appear, with its rotation
  bool shoot = false;                                  // drop request: one bomb next frame, then cleared

  // Asks for a drop (scene bindings; the same as setting `shoot`).
  void Drop() { shoot = true; }
  void update() override;
};
