#pragma once
// BoxCollider3D: a 3D box for ray tests only (the shoot area); it takes no part in the 2D simulation.
// Fields "center" ([x, y, z] local) and "size" ([x, y, z] local, all > 0); the box follows its object's world
// position, rotation and scale. Tested by PhysicsWorld::raycast3D while enabled on an active object.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsFields.h"

namespace rc {

class PhysicsWorld;

class BoxCollider3D : public Component {
public:
  ~BoxCollider3D() override;
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center) { center_ = center; }
  Vec3 size() const { return size_; }
  void setSize(Vec3 size);  // all > 0 and finite, else logged and ignored

  void onEnable() override;
  void onDisable() override;

private:
  friend class PhysicsWorld;
  friend void rcRegister_BoxCollider3D(class TypeRegistry&);  // its registration block, in BoxCollider3D.cpp
  Vec3 center_{};
  PositiveVec3 size_{Vec3{1, 1, 1}};
  PhysicsWorld* world_ = nullptr;
};

}  // namespace rc
