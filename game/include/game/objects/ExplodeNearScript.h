#pragma once
// ExplodeNearScript: the neighbour chain of a zone explosive, on the same object as its Jov_Explosive. Once
// that explosive has exploded (CheckExplosion), the Jov_Explosive of every object in `tins` is set off, in list
// order, in the same frame (the explosion itself triggers it; the per-frame check is the fallback for an
// explosive whose flag was set some other way). Each chain fires once, and neighbours that have already
// exploded are passed over, so neighbours listing each other do not set each other off twice.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ExplodeNearScript : public rc::Component {
public:
  std::vector<rc::Ref<rc::SceneObject>> tins;  // neighbouring zone explosives, each carrying Jov_Explosive

  // Sets off the neighbours now, once.
  void spread();
  void update() override;

private:
  bool spread_ = false;
};
