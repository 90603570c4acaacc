// The UI's per-frame costs: routing a press through a screen full of widgets, and drawing canvases of images and
// texts with the software renderer (the screenshot path, the same code as the window's).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "platform/ui/UiSystem.h"

namespace {

// A canvas with `buttons` buttons (image + label) in a grid over 1280 × 720, and `texts` free texts.
std::string gridScene(int buttons, int texts) {
  std::string s = R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[)";
  bool first = true;
  auto sep = [&] {
    if (!first) s += ",";
    first = false;
  };
  for (int i = 0; i < buttons; ++i) {
    int col = i % 25, row = i / 25;
    sep();
    s += R"({"name":"B)" + std::to_string(i) +
         R"(","components":[{"type":"LayoutRect","anchorMin":[0,0],)"
         R"("anchorMax":[0,0],"pivot":[0,0],"anchoredPosition":[)" +
         std::to_string(col * 51) + "," + std::to_string(row * 36) +
         R"(],"sizeDelta":[48,32]},{"type":"Image","color":[0.3,0.5,0.9,1]},)"
         R"({"type":"Button"}]})";
  }
  for (int i = 0; i < texts; ++i) {
    sep();
    s += R"({"name":"T)" + std::to_string(i) +
         R"(","components":[{"type":"LayoutRect","anchorMin":[0,0],)"
         R"("anchorMax":[0,0],"pivot":[0,0],"anchoredPosition":[)" +
         std::to_string((i % 5) * 250) + "," + std::to_string((i / 5) * 70) +
         R"(],"sizeDelta":[240,60]},{"type":"Text","fontSize":24,)"
         R"("text":"第)" +
         std::to_string(i) + R"(关 Level )" + std::to_string(i) + R"(","color":[1,1,1,1]}]})";
  }
  return s + "]}]}";
}

struct UiBenchWorld {
  explicit UiBenchWorld(std::unique_ptr<rc::Renderer> renderer, int buttons, int texts) {
    rc::Log::setStderr(false);
    rc::EngineConfig config;
    config.assetDir = std::string(RICOCHET_SOURCE_DIR) + "/assets";
    config.loadProject = false;
    engine = std::make_unique<rc::Engine>(config);
    rc::registerPlatformTypes(engine->types());
    graphics = &engine->addService(std::make_unique<rc::Graphics>(std::move(renderer)));
    ui = &engine->addService(std::make_unique<rc::UiSystem>(*engine));
    engine->loadSceneFromText(gridScene(buttons, texts), "UiBench");
    engine->frame(1.0f / 60);
  }
  std::unique_ptr<rc::Engine> engine;
  rc::Graphics* graphics = nullptr;
  rc::UiSystem* ui = nullptr;
};

rc::RenderAssets assets() {
  rc::RenderAssets a;
  a.assetDir = std::string(RICOCHET_SOURCE_DIR) + "/assets";
  return a;
}

// Finding the widget under the pointer among N buttons (what one press, drag frame or release costs).
void BM_UiTargetAt(benchmark::State& state) {
  UiBenchWorld w(rc::makeNullRenderer({1280, 720}, assets()), static_cast<int>(state.range(0)), 0);
  float x = 0;
  for (auto _ : state) {
    x = x > 1270 ? 3 : x + 37;
    benchmark::DoNotOptimize(w.ui->targetAt({x, 300}));
  }
  state.SetLabel(std::to_string(state.range(0)) + " buttons");
}
BENCHMARK(BM_UiTargetAt)->Arg(50)->Arg(500);

// Drawing one frame's canvases with the software renderer: N buttons and 50 texts (text textures cached).
void BM_UiDrawCanvases(benchmark::State& state) {
  UiBenchWorld w(rc::makeSurfaceRenderer(1280, 720, assets()), static_cast<int>(state.range(0)), 50);
  rc::Renderer& r = w.graphics->renderer();
  for (auto _ : state) {
    r.beginFrame(rc::Color::black());
    w.ui->drawCanvases(*w.engine, r);
    r.endFrame();
  }
  state.SetLabel(std::to_string(state.range(0)) + " buttons + 50 texts");
}
BENCHMARK(BM_UiDrawCanvases)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// A whole headless frame of the engine with the UI routing a held, moving pointer over 500 buttons.
void BM_UiFrameWithDrag(benchmark::State& state) {
  UiBenchWorld w(rc::makeNullRenderer({1280, 720}, assets()), 500, 0);
  w.engine->input().pointerDown({100, 100});
  float x = 100;
  for (auto _ : state) {
    x = x > 1200 ? 100 : x + 5;
    w.engine->input().pointerMove({x, 100});
    w.engine->frame(1.0f / 60);
  }
}
BENCHMARK(BM_UiFrameWithDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
