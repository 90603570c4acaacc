/*
 * Evaluates a gradient by finding the first key at or after t and using its colour or a blend from
 * the key before it. The codec loads and saves the mode and keys, leaving key order as written, so
 * evaluate handles unsorted keys itself.
 */
#include "platform/render/ColorGradient.h"

#include <algorithm>

namespace rc {

Color ColorGradient::evaluate(float t, Color fallback) const {
  if (keys.empty()) return fallback;
  auto earlier = [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; };
  std::vector<GradientKey> copy;
  const std::vector<GradientKey>* ordered = &keys;
  // Sorts a copy only when needed: evaluate is const, and keys already in order cost no
  // allocation.
  if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
    copy = keys;
    // Stable, so keys with equal times keep their list order: t exactly there gives the first
    // one's colour, while later times blend from the last.
    std::stable_sort(copy.begin(), copy.end(), earlier);
    ordered = &copy;
  }
  const std::vector<GradientKey>& sorted = *ordered;
  if (t <= sorted.front().time) return sorted.front().color;
  if (t > sorted.back().time) return sorted.back().color;
  for (size_t i = 1; i < sorted.size(); ++i) {
    if (t <= sorted[i].time) {
      // With keys at 0.2 and 0.6, t = 0.3 gives the colour of the 0.6 key.
      if (mode == GradientMode::Fixed) return sorted[i].color;
      float span = sorted[i].time - sorted[i - 1].time;
      // With the same keys, t = 0.3 gives f = 0.1 / 0.4 = 0.25. Keys closer than 1e-6 act as a
      // jump to the later colour, avoiding a division by almost nothing.
      float f = span > 1e-6f ? (t - sorted[i - 1].time) / span : 1;
      return Color::lerp(sorted[i - 1].color, sorted[i].color, f);
    }
  }
  // Reached when the comparisons above all fail, as with a NaN t.
  return sorted.back().color;
}

FieldCodec FieldTraits<ColorGradient>::make() {
  return plainCodec<ColorGradient>(
      "colour gradient",
      [](ColorGradient& g, const Value& v, ReadContext& ctx) {
        g = ColorGradient();
        // Null is accepted as a gradient without keys, for which evaluate returns its fallback.
        if (v.isNull()) return;
        if (!v.isObject()) throwFieldType("object with mode and keys", v);
        if (const Value* m = v.find("mode")) {
          if (m->isString() && m->asString() == "Blend") g.mode = GradientMode::Blend;
          else if (m->isString() && m->asString() == "Fixed") g.mode = GradientMode::Fixed;
          else if (m->isNumber() && (m->asNumber() == 0 || m->asNumber() == 1))
            g.mode = m->asNumber() == 0 ? GradientMode::Blend : GradientMode::Fixed;
          else throw LoadError("gradient mode must be \"Blend\" or \"Fixed\"");
        }
        if (const Value* k = v.find("keys")) {
          if (!k->isArray()) throwFieldType("array of keys", *k);
          for (size_t i = 0; i < k->asArray().size(); ++i) {
            const Value& key = k->asArray()[i];
            const Value* time = key.isObject() ? key.find("time") : nullptr;
            const Value* color = key.isObject() ? key.find("color") : nullptr;
            if (!time || !color) throw LoadError("gradient key " + std::to_string(i) + " needs time and color");
            GradientKey gk;
            // Times outside 0..1 are clamped, not refused: 1.5 becomes 1.
            gk.time = clamp01(readFloat(*time));
            codecFor<Color>().read(&gk.color, *color, ctx);
            g.keys.push_back(gk);
          }
        }
      },
      [](const ColorGradient& g, WriteContext& ctx) {
        Value out;
        out.set("mode", Value(g.mode == GradientMode::Blend ? "Blend" : "Fixed"));
        Value keys;
        // Made an array before the loop, so a gradient without keys saves an empty list, which the
        // reader accepts.
        keys.array();
        for (const auto& k : g.keys) {
          Value key;
          key.set("time", Value(k.time));
          key.set("color", codecFor<Color>().write(&k.color, ctx));
          keys.array().push_back(std::move(key));
        }
        out.set("keys", std::move(keys));
        return out;
      });
}

}  // namespace rc
