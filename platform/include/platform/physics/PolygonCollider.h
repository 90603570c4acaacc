#pragma once
// PolygonCollider: one convex polygon of 3..8 points in local units (plus the offset). Field "points"
// ([[x, y], ...]); a concave, collinear or oversized list is a load error. See Collider.
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"

namespace rc {

class PolygonCollider : public Collider {
public:
  PolygonCollider();
  const std::vector<Vec2>& points() const { return points_.points; }
  // Replaces the polygon. Returns false (logged, nothing changed) when Box2D could not take it.
  bool setPoints(std::vector<Vec2> points);

protected:
  void makeShapes(ShapeSink& sink) const override;

private:
  friend void rcRegister_PolygonCollider(class TypeRegistry&);  // its registration block, in PolygonCollider.cpp
  PolygonPoints points_;
};

}  // namespace rc
