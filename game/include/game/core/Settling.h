#pragma once
// Settling: the base of the level objects a level's rest depends on (LevelSettle): those that can still change
// the level's counts by themselves once the shots are spent — a burning fuse, a pending drop, a charging wire, a
// rod on its way — and those whose body moves for ever (a walker). LevelSettle asks them rather than knowing
// their types: a new moving prop derives from Settling and registers it as its base
// (`types.component<Prop, Settling>("Prop")`), and nothing in game/core changes.
#include "platform/core/Component.h"

class Settling : public rc::Component {
public:
  // True while the component may still change the level by itself, so the level is not at rest. Asked every
  // frame while a level waits to settle: cheap, and changes nothing.
  virtual bool stillActing() const { return false; }
  // True when the body of this component's object moves without ever stopping by itself: its speed does not
  // hold the level's rest back.
  virtual bool movesForever() const { return false; }

protected:
  Settling() = default;  // a base only: files name the types derived from it
};
