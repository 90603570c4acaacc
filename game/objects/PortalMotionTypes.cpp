/*
 * Binds the portal, oscillator, spinner, tween, parallax and timer components to the type
 * registry, so that scene and template data can create them by name and fill their members. Each
 * type is registered under its class name, and each field pairs a text key with a pointer to the
 * member of the same name. Two kinds of rule are added on top: both portal types run the shared
 * field check, and the tweened mover marks one field as required. The remaining types accept
 * whatever the data gives them.
 */
#include "game/objects/PortalMotionTypes.h"

#include "game/objects/Jov_DeactiveAfterTime.h"
#include "game/objects/Jov_InPortal.h"
#include "game/objects/Jov_OutPortal.h"
#include "game/objects/Jov_Paralax.h"
#include "game/objects/Jov_ShoThis.h"
#include "game/objects/Jov_Tan.h"
#include "game/objects/Jov_TrignometricMovement.h"
#include "game/objects/Jov_TrignometricRotation.h"
#include "game/objects/Jov_TrignometricScale.h"
#include "game/objects/Jov_move.h"
#include "game/objects/MoveTo.h"
#include "game/objects/PortalLaunch.h"
#include "platform/core/TypeRegistry.h"
#include "platform/fx/Easing.h"
#include "platform/fx/TweenSystem.h"
#include "platform/ui/Text.h"

// The string keys are what stored data refers to, so renaming a member is harmless only while its
// string stays as it is. Changing a string cuts off the data that uses it.
void registerPortalMotionTypes(rc::TypeRegistry& types) {
  // The check is handed only projectile and NewPos. OutPortalObj is left out on purpose: a portal
  // template has no partner until a copy of it is placed.
  types.component<Jov_InPortal>("Jov_InPortal")
      .field("projectile", &Jov_InPortal::projectile)
      .field("NewPos", &Jov_InPortal::NewPos)
      .field("OutPortalObj", &Jov_InPortal::OutPortalObj)
      .check([](Jov_InPortal& p) { portals::checkFields(p.projectile, p.NewPos); });
  // Mirrors the in portal, with InPortalObj as the unchecked partner. Both go through the same
  // check, so a rule changed there changes for the pair.
  types.component<Jov_OutPortal>("Jov_OutPortal")
      .field("projectile", &Jov_OutPortal::projectile)
      .field("NewPos", &Jov_OutPortal::NewPos)
      .field("InPortalObj", &Jov_OutPortal::InPortalObj)
      .check([](Jov_OutPortal& p) { portals::checkFields(p.projectile, p.NewPos); });

  types.component<Jov_TrignometricMovement>("Jov_TrignometricMovement")
      .field("Distance", &Jov_TrignometricMovement::Distance)
      .field("MovementFrequency", &Jov_TrignometricMovement::MovementFrequency)
      .field("Moveposition", &Jov_TrignometricMovement::Moveposition)
      .field("startPosition", &Jov_TrignometricMovement::startPosition);
  types.component<Jov_Tan>("Jov_Tan")
      .field("Distance", &Jov_Tan::Distance)
      .field("MovementFrequency", &Jov_Tan::MovementFrequency)
      .field("Moveposition", &Jov_Tan::Moveposition)
      .field("startPosition", &Jov_Tan::startPosition);
  types.component<Jov_TrignometricRotation>("Jov_TrignometricRotation")
      .field("AngleLimit", &Jov_TrignometricRotation::AngleLimit)
      .field("RotationFrequency", &Jov_TrignometricRotation::RotationFrequency)
      .field("FinalRotation", &Jov_TrignometricRotation::FinalRotation)
      .field("StartRotation", &Jov_TrignometricRotation::StartRotation);
  // The fourth key here is StartRotation, although the type drives a scale; data must use that
  // spelling.
  types.component<Jov_TrignometricScale>("Jov_TrignometricScale")
      .field("ScaleLimit", &Jov_TrignometricScale::ScaleLimit)
      .field("ScaleFrequency", &Jov_TrignometricScale::ScaleFrequency)
      .field("FinalScale", &Jov_TrignometricScale::FinalScale)
      .field("StartRotation", &Jov_TrignometricScale::StartRotation);
  types.component<Jov_move>("Jov_move").field("RotationSpeed", &Jov_move::RotationSpeed);

  // The two enum fields are given the name tables of the tween and easing code, which tie the
  // stored names to enum values. MovePos is required, so data that omits it is refused, while the
  // other fields may stay at their member defaults.
  types.component<MoveTo>("MoveTo")
      .field("TimeToCompleteTween", &MoveTo::TimeToCompleteTween)
      .enumField("looptype", &MoveTo::looptype, rc::tweenLoopNames())
      .enumField("easetype", &MoveTo::easetype, rc::easeNames())
      .field("isLocal", &MoveTo::isLocal)
      .field("MovePos", &MoveTo::MovePos)
      .required("MovePos");

  types.component<Jov_Paralax>("Jov_Paralax")
      .field("gyroEnabled", &Jov_Paralax::gyroEnabled)
      .field("Cameraobject", &Jov_Paralax::Cameraobject)
      .field("rot", &Jov_Paralax::rot)
      .field("texts", &Jov_Paralax::texts);

  types.component<Jov_DeactiveAfterTime>("Jov_DeactiveAfterTime")
      .field("Timetodeactive", &Jov_DeactiveAfterTime::Timetodeactive)
      .field("t", &Jov_DeactiveAfterTime::t);
  types.component<Jov_ShoThis>("Jov_ShoThis").field("levelNo", &Jov_ShoThis::levelNo);
}
