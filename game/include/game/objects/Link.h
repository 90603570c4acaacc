#pragma once
// Link: marks an object as a part of a chain. The chain sets `removeMeFromList` so that a part whose object is
// destroyed leaves the chain's list; the callback is not stored with the level (the chain sets it again when
// it first runs).
#include <functional>

#include "platform/core/Component.h"

class Link : public rc::Component {
public:
  // Called once with this object when it is destroyed, if set.
  std::function<void(rc::SceneObject&)> removeMeFromList;

  void onDestroy() override;
};
