/*
 * Lets a message make the held body dynamic, so that physics moves it from then on; without a body
 * nothing happens.
 */
#include "game/core/Butt.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/Body.h"

void Butt::MoveObject() {
  if (rc::Body* body = obj.get()) body->setType(rc::BodyType::Dynamic);
}

RC_REGISTRATION(Butt) {
  types.component<Butt>("Butt").field("obj", &Butt::obj, "the held body").message("MoveObject", &Butt::MoveObject);
}
