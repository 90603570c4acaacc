#pragma once
// Jov_Levels: on the container of the level buttons. When created (before any lock starts) it renames its
// direct children "Level1", "Level2", ... in child order, writes that name into the text widget on each child's
// first child, and links each button's Jov_LevelUnlock to the button before it. A button's name is thus its
// label, the scene it loads and the settings key that unlocks the next one.
#include <vector>

#include "platform/core/Component.h"

namespace rc {
class Placement;
}

class Jov_Levels : public rc::Component {
public:
  // The children's placements, in child order; filled at creation. Not owned: they belong to the children.
  std::vector<rc::Placement*> childs;

  void awake() override;
};
