/*
 * Turns an open line of points into separate segments; a new list replaces the old one only if
 * edgeProblem has no objection.
 */
#include "platform/physics/EdgeCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

EdgeCollider::EdgeCollider() { points_.points = {{-0.5f, 0}, {0.5f, 0}}; }

bool EdgeCollider::setPoints(std::vector<Vec2> points) {
  std::string problem = edgeProblem(points);
  if (!problem.empty()) {
    Log::warning("EdgeCollider.setPoints on '" + object().name() + "': " + problem + "; ignored");
    return false;
  }
  points_.points = std::move(points);
  // The new list is not compared with the old, so setting equal points still remakes the fixtures
  // and ends their contacts.
  rebuild();
  return true;
}

// Three points give two segments that share the middle point.
void EdgeCollider::makeShapes(ShapeSink& sink) const {
  // One two-sided segment per span: Box2D's chain shapes are one-sided.
  for (size_t i = 1; i < points_.points.size(); ++i) sink.segment(points_.points[i - 1], points_.points[i]);
}

RC_REGISTRATION(EdgeCollider) {
  types.component<EdgeCollider, Collider>("EdgeCollider")
      .field("points", &EdgeCollider::points_,
             "an open line through 2 or more points, local units, solid from both sides");
}

}  // namespace rc
