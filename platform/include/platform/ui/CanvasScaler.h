#pragma once
// CanvasScaler: how a Canvas on the same object maps canvas units to screen pixels.
//   ConstantPixelSize   one canvas unit = `scaleFactor` pixels
//   ScaleWithScreenSize the canvas is laid out for `referenceResolution`; the scale follows the screen's width
//                       (match 0), its height (match 1) or a blend in between (geometric, like the usual
//                       mobile-UI scalers, so 0.5 treats widening and narrowing alike)
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rc {

class CanvasScaler : public Component {
public:
  enum class Mode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  Mode uiScaleMode = Mode::ConstantPixelSize;
  float scaleFactor = 1;                // ConstantPixelSize
  Vec2 referenceResolution{1280, 720};  // ScaleWithScreenSize, pixels
  float matchWidthOrHeight = 0;         // 0 = width, 1 = height

  // The scale for a screen of `screen` pixels (never 0 or negative: falls back to 1).
  float scaleFor(Vec2 screen) const;
};

}  // namespace rc
