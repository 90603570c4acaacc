/*
 * Hands the sink one circle at the local origin and remakes it when a different valid radius is
 * set.
 */
#include "platform/physics/CircleCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace rc {

void CircleCollider::setRadius(float radius) {
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log::warning("CircleCollider.setRadius on '" + object().name() + "': radius must be positive; ignored");
    return;
  }
  // Stops here because a rebuild would end current contacts for nothing.
  if (radius == radius_.value) return;
  radius_ = radius;
  rebuild();
}

void CircleCollider::makeShapes(ShapeSink& sink) const { sink.circle({0, 0}, radius_); }

}  // namespace rc
