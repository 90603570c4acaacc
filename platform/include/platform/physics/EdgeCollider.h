#pragma once
// EdgeCollider: an open line through 2 or more points (local units, plus the offset), solid from both sides.
// Field "points" ([[x, y], ...]). See Collider.
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"

namespace rc {

class EdgeCollider : public Collider {
public:
  EdgeCollider();
  const std::vector<Vec2>& points() const { return points_.points; }
  // Replaces the line. Returns false (logged, nothing changed) for fewer than 2 points or repeated points.
  bool setPoints(std::vector<Vec2> points);

protected:
  void makeShapes(ShapeSink& sink) const override;

private:
  friend void rcRegister_EdgeCollider(class TypeRegistry&);  // its registration block, in EdgeCollider.cpp
  EdgePoints points_;
};

}  // namespace rc
