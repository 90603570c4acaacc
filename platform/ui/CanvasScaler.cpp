/*
 * Computes how many screen pixels one canvas unit covers, either as a fixed factor or from the
 * screen size against a reference resolution.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/core/TypeRegistry.h"

#include <cmath>

namespace rc {

float CanvasScaler::scaleFor(Vec2 screen) const {
  float s = 1;
  if (uiScaleMode == Mode::ConstantPixelSize) {
    s = scaleFactor;
  } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0) {
    // Blend in log space: a screen twice as wide and half as high gives 1 at match 0.5.
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    // With an 800x600 reference and a 1600x600 screen, w is 1 and h is 0, so match 0.5 gives
    // 2^0.5, about 1.41.
    s = std::exp2(lerpf(w, h, clamp01(matchWidthOrHeight)));
  }
  // Canvas divides the screen size by this result, so zero, negative, infinite and NaN factors
  // become 1.
  return (s > 0 && std::isfinite(s)) ? s : 1.0f;
}

RC_REGISTRATION(CanvasScaler) {
  types.component<CanvasScaler>("CanvasScaler")
      .enumField("uiScaleMode", &CanvasScaler::uiScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}},
                 "screen pixels per canvas unit: fixed (scaleFactor) or from the screen against referenceResolution")
      .field("scaleFactor", &CanvasScaler::scaleFactor, "ConstantPixelSize")
      .field("referenceResolution", &CanvasScaler::referenceResolution, "ScaleWithScreenSize, pixels")
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, "0 = width, 1 = height");
}

}  // namespace rc
