#include "platform/core/AppLifecycle.h"

namespace rc {

void AppLifecycle::leave(Reason why) {
  reasons_ |= bit(why);
  leftSinceLatch_ = true;
}

void AppLifecycle::comeBack(Reason why) { reasons_ &= ~bit(why); }

AppLifecycle::Change AppLifecycle::latch() {
  Change change;
  // Away and back within one frame interval still happened: the level is paused all the same, since the
  // player turned away from it.
  change.left = !awayLatched_ && leftSinceLatch_;
  change.cameBack = (awayLatched_ || change.left) && !away();
  awayLatched_ = away();
  leftSinceLatch_ = false;
  return change;
}

}  // namespace rc
