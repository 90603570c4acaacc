// Registration of the physics component types: their names and fields in scene files.
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace rc {

void registerPhysicsTypes(TypeRegistry& types) {
  RC_RUN_REGISTRATION(Body);
  RC_RUN_REGISTRATION(Collider);
  RC_RUN_REGISTRATION(CircleCollider);
  RC_RUN_REGISTRATION(BoxCollider);
  RC_RUN_REGISTRATION(PolygonCollider);
  RC_RUN_REGISTRATION(EdgeCollider);
  RC_RUN_REGISTRATION(HingeJoint);
  RC_RUN_REGISTRATION(BoxCollider3D);
}

}  // namespace rc

namespace rc {
// The engine takes ownership of the world, and PhysicsWorld::of finds it again by type.
void installPhysicsService(Engine& engine) { engine.addService(std::make_unique<PhysicsWorld>(engine)); }
}  // namespace rc
