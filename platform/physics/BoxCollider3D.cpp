/*
 * Keeps a 3D box listed with the physics world while it is enabled. No Box2D shape is made from
 * it, so a new size is stored with nothing to rebuild.
 */
#include "platform/physics/BoxCollider3D.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace rc {

BoxCollider3D::~BoxCollider3D() {
  // removeBox3D leaves world_ set, so this may follow an earlier onDisable; erasing a box no
  // longer listed does nothing.
  if (world_) world_->impl().removeBox3D(*this);
}

void BoxCollider3D::setSize(Vec3 size) {
  if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
      !std::isfinite(size.z)) {
    Log::warning("BoxCollider3D.setSize on '" + object().name() + "': every side must be positive; ignored");
    return;
  }
  size_ = size;
}

void BoxCollider3D::onEnable() {
  if (PhysicsWorld* w = PhysicsWorld::of(engine())) w->impl().addBox3D(*this);
}

void BoxCollider3D::onDisable() {
  if (world_) world_->impl().removeBox3D(*this);
}

RC_REGISTRATION(BoxCollider3D) {
  types.component<BoxCollider3D>("BoxCollider3D")
      .field("center", &BoxCollider3D::center_, "local [x, y, z] centre of the box (ray tests only)")
      .field("size", &BoxCollider3D::size_, "local [x, y, z] size, all > 0");
}

}  // namespace rc
