/*
 * Gives a collider a rectangular outline centred on its local origin: an accepted new size is
 * stored, and rebuild() then has makeShapes hand the corners to the sink again.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

void BoxCollider::setSize(Vec2 size) {
  // The comparisons are negated so that NaN, which fails every ordering test, is refused too.
  if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
    Log::warning("BoxCollider.setSize on '" + object().name() + "': both sides must be positive; ignored");
    return;
  }
  if (size == size_.value) return;
  size_ = size;
  rebuild();
}

void BoxCollider::makeShapes(ShapeSink& sink) const {
  Vec2 h = size_.value * 0.5f;
  Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  sink.polygon(corners, 4);
}

RC_REGISTRATION(BoxCollider) {
  types.component<BoxCollider, Collider>("BoxCollider")
      .field("size", &BoxCollider::size_, "local units [width, height], both > 0 (scaled with the object)");
}

}  // namespace rc
