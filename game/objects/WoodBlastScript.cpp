/*
 * Releases two hinged steel pieces once the plank has been touched. start checks that both pieces
 * carry a HingeJoint, and update watches the plank through Jov_WoodScript::wood_ref, which is
 * filled when the plank's own start runs. When Check_wood_blast is set, the hinges lose their
 * connected bodies.
 */
#include "game/objects/WoodBlastScript.h"

#include "game/core/AuthoredRefs.h"
#include "game/objects/Jov_WoodScript.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/HingeJoint.h"

namespace {
// The joint stays on the piece and only its connection is cleared; a piece or joint that no longer
// exists is skipped.
void release(const rc::Ref<rc::SceneObject>& piece) {
  if (rc::SceneObject* o = piece.get())
    if (auto* joint = o->getComponent<rc::HingeJoint>()) joint->setConnectedBody(nullptr);
}
}  // namespace

void WoodBlastScript::start() {
  auto hinged = [](const rc::Ref<rc::SceneObject>& r) { return r && r->getComponent<rc::HingeJoint>(); };
  const char* idle = "the steel stays hinged";
  ready_ = authoredrefs::present(hinged(steel_1), *this, "WoodBlastScript", "steel_1",
                                 "a steel piece with a HingeJoint", idle) &&
           authoredrefs::present(hinged(steel_2), *this, "WoodBlastScript", "steel_2",
                                 "a steel piece with a HingeJoint", idle);
}

void WoodBlastScript::update() {
  if (!ready_) return;
  Jov_WoodScript* plank = Jov_WoodScript::wood_ref.get();
  // Looked up every frame, so a plank that starts later is still found; warnedNoPlank_ keeps the
  // error from repeating.
  if (!plank) {
    if (!warnedNoPlank_)
      rc::Log::error("WoodBlastScript on '" + name() +
                     "': the level has no plank (Jov_WoodScript); the steel stays hinged");
    warnedNoPlank_ = true;
    return;
  }
  if (!plank->Check_wood_blast) return;
  // The flag stays set, so this runs again on each later frame and sets the same null body.
  release(steel_1);
  release(steel_2);
}

namespace {
bool hinged(const rc::Ref<rc::SceneObject>& r) { return r && r->getComponent<rc::HingeJoint>(); }
}  // namespace

RC_REGISTRATION(WoodBlastScript) {
  types.component<WoodBlastScript>("WoodBlastScript")
      .field("steel_1", &WoodBlastScript::steel_1, "first steel piece (carries a HingeJoint)")
      .field("steel_2", &WoodBlastScript::steel_2, "second steel piece (carries a HingeJoint)")
      .check([](WoodBlastScript& s) {
        authoredrefs::require(hinged(s.steel_1), "steel_1", "a steel piece with a HingeJoint");
        authoredrefs::require(hinged(s.steel_2), "steel_2", "a steel piece with a HingeJoint");
      });
}
