#pragma once
// DoorTriggerScript: what opens a door pair. On the object of the Jov_OpenDoors it opens, with a trigger
// collider. A collider entering the trigger whose object's tag is exactly "ball", or whose object's name is
// exactly "TrigMan", sets Jov_OpenDoors::OpenDoor. Exact tests: "TrigMan2" or a tag "balloon" open nothing.
#include "platform/core/Component.h"

class DoorTriggerScript : public rc::Component {
public:
  static constexpr const char* kOpenerTag = "ball";
  static constexpr const char* kOpenerName = "TrigMan";

  void onTriggerEnter(rc::Collider& other) override;
};
