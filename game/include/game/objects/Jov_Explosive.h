#pragma once
// Jov_Explosive: a zone explosive, on an object with a trigger collider (its zone). It remembers the last plain
// stickman ("Stickman" in the name) and the last clay ball ("ClayBall") that entered the zone; any such object
// leaving empties that slot, recorded or not.
//
// Explode() (called by ExplodeNearScript of a neighbour, by the message "Explode", or by scene bindings):
// sets CheckExplosion; with a recorded stickman present it shows Explosioneffect here and BloodEffect on the
// stickman (removed after 2 s), destroys the stickman, lowers StickManCount and raises OnGameComplete when that
// reaches 0 or less; either way the explosive's own object is destroyed (end of frame) and the effect shown;
// then a recorded clay ball is launched (its Jov_StickManObstacle::thisthrow is set) with a log line of 37 '+'.
// The ExplodeNearScript on the same object then sets off the neighbours in the same frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Jov_Explosive : public rc::Component {
public:
  rc::Template Explosioneffect;        // copied at the explosive; never removed
  rc::Ref<rc::SceneObject> stickmans;  // last "Stickman" object that entered the zone
  rc::Template BloodEffect;            // copied on the killed stickman; each copy lives 2 s
  rc::Ref<rc::SceneObject> Balls;      // last "ClayBall" object that entered the zone (carries Jov_StickManObstacle)
  bool CheckExplosion = false;         // true once Explode has run; read by the neighbour chain

  static constexpr double kBloodLifetime = 2;

  void Explode();

  void onTriggerEnter(rc::Collider& other) override;
  void onTriggerExit(rc::Collider& other) override;
};
