#pragma once
// ColorGradient: colour keys along 0..1, evaluated in blend mode (linear between keys) or fixed mode (each key's
// colour holds from the previous key's time up to its own). With no keys, evaluate() gives `fallback`.
// Files: {"mode": "Blend", "keys": [{"time": 0, "color": [1,0,0,1]}, ...]}.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

enum class GradientMode { Blend, Fixed };

struct GradientKey {
  float time = 0;  // 0..1 along the line
  Color color = Color::white();
  bool operator==(const GradientKey&) const = default;
};

class ColorGradient {
public:
  GradientMode mode = GradientMode::Blend;
  std::vector<GradientKey> keys;  // in time order (sorted on evaluation if they are not)

  bool empty() const { return keys.empty(); }
  Color evaluate(float t, Color fallback = Color::white()) const;
  bool operator==(const ColorGradient&) const = default;
};

template <>
struct FieldTraits<ColorGradient> {
  static FieldCodec make();
};

}  // namespace rc
