/*
 * Switches the held body to dynamic; an empty reference does nothing.
 */
#include "game/core/Butt.h"

#include "platform/physics/Body.h"

void Butt::MoveObject() {
  if (rc::Body* body = obj.get()) body->setType(rc::BodyType::Dynamic);
}
