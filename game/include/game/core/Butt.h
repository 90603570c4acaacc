#pragma once
// Butt: a shot-released holder. Its body stays kinematic until a projectile hits this object (a collider
// whose object name holds "Button"), which calls MoveObject and lets the body fall under physics.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class Body;
}

class Butt : public rc::Component {
public:
  rc::Ref<rc::Body> obj;  // the held body

  // Makes `obj` dynamic. Also callable by name ("MoveObject").
  void MoveObject();
};
