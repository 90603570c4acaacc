#pragma once
// CircleCollider: a circle of `radius` (local units, scaled by the larger of the object's x/y world scale)
// around the collider's offset. Field "radius" (> 0). See Collider.
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"

namespace rc {

class CircleCollider : public Collider {
public:
  float radius() const { return radius_; }
  void setRadius(float radius);  // > 0 and finite; other values are logged and ignored

protected:
  void makeShapes(ShapeSink& sink) const override;

private:
  friend void rcRegister_CircleCollider(class TypeRegistry&);  // its registration block, in CircleCollider.cpp
  PositiveFloat radius_{0.5f};
};

}  // namespace rc
