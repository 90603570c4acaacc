/*
 * Registers the shootable and touchable props, pairing each type's fields with a load check on
 * what it depends on. The checks look at two places: components on the prop's own object, such as
 * a Body or a SpriteRenderer, and objects the prop refers to. They run on loaded data, so a prop
 * built in code does not pass through them; the power switch and the rod therefore test their
 * references again in start.
 */
#include "game/objects/PropTypes.h"

#include "game/core/AuthoredRefs.h"
#include "game/objects/DoorTriggerScript.h"
#include "game/objects/Jov_ElectricCurrent.h"
#include "game/objects/Jov_OpenDoors.h"
#include "game/objects/Jov_WoodScript.h"
#include "game/objects/PowerOffScript.h"
#include "game/objects/RodMovementScript.h"
#include "game/objects/SteelDropScript.h"
#include "game/objects/WoodBlastScript.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/SpriteRenderer.h"

using authoredrefs::require;

namespace {
// Tests the reference before following it, so an unset one yields false instead of a null access.
// An unset piece and a piece without a hinge thus fail with the same message.
bool hinged(const rc::Ref<rc::SceneObject>& r) { return r && r->getComponent<rc::HingeJoint>(); }
}  // namespace

void registerPropTypes(rc::TypeRegistry& types) {
  types.component<Jov_WoodScript>("Jov_WoodScript")
      .field("BrokenSprite", &Jov_WoodScript::BrokenSprite)
      .field("condition", &Jov_WoodScript::condition)
      .field("Check_wood_blast", &Jov_WoodScript::Check_wood_blast)
      .check([](Jov_WoodScript& w) {
        // BrokenSprite itself is not checked here, only the renderer that has to show it.
        require(w.getComponent<rc::SpriteRenderer>() != nullptr, "SpriteRenderer",
                "the plank shows its cracks on a SpriteRenderer of its own object");
      });
  types.component<WoodBlastScript>("WoodBlastScript")
      .field("steel_1", &WoodBlastScript::steel_1)
      .field("steel_2", &WoodBlastScript::steel_2)
      .check([](WoodBlastScript& s) {
        // Each piece gets its own call, so the message names the field at fault.
        require(hinged(s.steel_1), "steel_1", "a steel piece with a HingeJoint");
        require(hinged(s.steel_2), "steel_2", "a steel piece with a HingeJoint");
      });
  types.component<SteelDropScript>("SteelDropScript")
      .field("checkSteelDrop", &SteelDropScript::checkSteelDrop)
      .check([](SteelDropScript& s) {
        // SteelDropScript::update skips quietly when there is no Body, so without this check a
        // block would ignore its drop request with no hint why.
        require(s.getComponent<rc::Body>() != nullptr, "Body", "the block drops by making its own Body dynamic");
      });

  types.component<Jov_OpenDoors>("Jov_OpenDoors")
      .field("DoorUp", &Jov_OpenDoors::DoorUp)
      .field("DoorDown", &Jov_OpenDoors::DoorDown)
      .field("OpenDoor", &Jov_OpenDoors::OpenDoor)
      .check([](Jov_OpenDoors& d) {
        require(bool(d.DoorUp), "DoorUp", "the upper door leaf");
        require(bool(d.DoorDown), "DoorDown", "the lower door leaf");
      });
  types.component<DoorTriggerScript>("DoorTriggerScript").check([](DoorTriggerScript& t) {
    // The trigger has no field for the doors; it depends on sharing an object with Jov_OpenDoors,
    // so the two must be placed together.
    require(t.getComponent<Jov_OpenDoors>() != nullptr, "Jov_OpenDoors", "the door pair on the trigger's own object");
  });

  types.component<Jov_ElectricCurrent>("Jov_ElectricCurrent")
      .field("Electriceffect", &Jov_ElectricCurrent::Electriceffect)
      .check([](Jov_ElectricCurrent& c) { require(bool(c.Electriceffect), "Electriceffect", "the electric effect"); });
  types.component<PowerOffScript>("PowerOffScript")
      .field("Electriceffect", &PowerOffScript::Electriceffect)
      .field("iron_pin1", &PowerOffScript::iron_pin1)
      .field("iron_pin2", &PowerOffScript::iron_pin2)
      .check([](PowerOffScript& p) {
        // The same three references, in the same order, as PowerOffScript::start tests.
        require(bool(p.Electriceffect), "Electriceffect", "the electric effect");
        require(bool(p.iron_pin1), "iron_pin1", "the first pin");
        require(bool(p.iron_pin2), "iron_pin2", "the second pin");
      });

  types.component<RodMovementScript>("RodMovementScript")
      .field("startObj", &RodMovementScript::startObj)
      .field("endObj", &RodMovementScript::endObj)
      .field("endPosCheck", &RodMovementScript::endPosCheck)
      .check([](RodMovementScript& r) {
        // Both markers are needed whatever endPosCheck starts as, because a shot can make either
        // one the target.
        require(bool(r.startObj), "startObj", "the rest marker");
        require(bool(r.endObj), "endObj", "the other marker");
      });
}
