/*
 * Gives a collider a round outline centred on its local origin; an accepted radius is stored and
 * the shape rebuilt.
 */
#include "platform/physics/CircleCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

void CircleCollider::setRadius(float radius) {
  if (!(radius > 0) || !std::isfinite(radius)) {
    Log::warning("CircleCollider.setRadius on '" + object().name() + "': radius must be positive; ignored");
    return;
  }
  if (radius == radius_.value) return;
  radius_ = radius;
  rebuild();
}

// The sink scales by the larger of |x| and |y|: radius 0.5 at scale (2, 3) becomes 1.5.
void CircleCollider::makeShapes(ShapeSink& sink) const { sink.circle({0, 0}, radius_); }

RC_REGISTRATION(CircleCollider) {
  types.component<CircleCollider, Collider>("CircleCollider")
      .field("radius", &CircleCollider::radius_, "local units, > 0 (scaled with the object)");
}

}  // namespace rc
