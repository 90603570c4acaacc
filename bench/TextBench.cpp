// Text measuring and line breaking through a renderer's measureText (the real font, no drawing), and what
// opening the font at the sizes a scene uses costs.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderBackends.h"
#include "platform/render/Renderer.h"

namespace {

using namespace rc;

constexpr const char* kParagraph =
    "按住屏幕瞄准，松开发射激光。激光会在墙壁之间反弹，用最少的子弹消灭所有敌人！木板会被打裂，"
    "油桶和炸弹会爆炸，切断电源可以让通电的导线停下来。Tap and hold to aim, lift to fire.";

// A paragraph never laid out before (its number changes): breaking it into lines of a 300 px box.
void BM_TextWrapParagraph(benchmark::State& state) {
  Log::setStderr(false);
  auto r = makeNullRenderer({1280, 720}, RenderAssets{});
  TextStyle style;
  style.size = 24;
  style.wrap = true;
  int n = 0;
  size_t lines = 0;
  for (auto _ : state) {
    TextLayout layout = r->measureText(kParagraph + std::to_string(n++), 300, style);
    lines = layout.lines.size();
    benchmark::DoNotOptimize(layout);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_TextWrapParagraph)->Unit(benchmark::kMicrosecond);

// A renderer's fonts from nothing: finding the font, then one size after another (the menu uses five).
void BM_TextFontAtFiveSizes(benchmark::State& state) {
  Log::setStderr(false);
  TextStyle style;
  for (auto _ : state) {
    auto r = makeNullRenderer({1280, 720}, RenderAssets{});
    for (float size : {20.f, 24.f, 30.f, 45.f, 60.f}) {
      style.size = size;
      benchmark::DoNotOptimize(r->measureText("第1关", 0, style));
    }
  }
}
BENCHMARK(BM_TextFontAtFiveSizes)->Unit(benchmark::kMillisecond);

}  // namespace
