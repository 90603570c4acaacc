#pragma once
// Jov_inputExplosive: the sensing zone of a paired explosive, on an object with a trigger collider. Logs the
// object name of every collider entering it and keeps the charge's Stickman / Barrels records: the last
// "Stickman" / "Explosive" object that entered; any such object leaving empties the slot.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Jov_ParentExplosive;

class Jov_inputExplosive : public rc::Component {
public:
  rc::Ref<Jov_ParentExplosive> parents;  // the charge this zone reports to

  void onTriggerEnter(rc::Collider& other) override;
  void onTriggerExit(rc::Collider& other) override;
};
