#pragma once
// Jov_Bomb: the sensing zone of a timed bomb, on an object with a trigger collider. Logs the object name of
// every collider entering it and keeps the bomb's StickMan record: the last "Stickman" object that entered;
// any such object leaving empties it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Jov_ParentBomb;

class Jov_Bomb : public rc::Component {
public:
  rc::Ref<Jov_ParentBomb> parents;  // the bomb this zone reports to

  void onTriggerEnter(rc::Collider& other) override;
  void onTriggerExit(rc::Collider& other) override;
};
