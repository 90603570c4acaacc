/*
 * Keeps one convex polygon as a collider's outline: new points are checked by polygonProblem
 * before they replace the old ones, a rebuild follows, and makeShapes passes the stored list to
 * the sink.
 */
#include "platform/physics/PolygonCollider.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

PolygonCollider::PolygonCollider() { points_.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}; }

bool PolygonCollider::setPoints(std::vector<Vec2> points) {
  std::string problem = polygonProblem(points);
  if (!problem.empty()) {
    Log::warning("PolygonCollider.setPoints on '" + object().name() + "': " + problem + "; ignored");
    return false;
  }
  // Reached only once the list has passed, so a refused one leaves the current outline and its
  // shapes as they were.
  points_.points = std::move(points);
  rebuild();
  return true;
}

void PolygonCollider::makeShapes(ShapeSink& sink) const {
  sink.polygon(points_.points.data(), static_cast<int>(points_.points.size()));
}

RC_REGISTRATION(PolygonCollider) {
  types.component<PolygonCollider, Collider>("PolygonCollider")
      .field("points", &PolygonCollider::points_, "one convex polygon of 3..8 points, local units");
}

}  // namespace rc
