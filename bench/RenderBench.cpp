// Drawing costs with SDL's software renderer (the screenshot path; the window renderer is the same code on a
// GPU): a full frame of 500 sprites and 50 texts, text cache hits against misses, and rasterising one SVG sprite.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SvgImage.h"

namespace {

using namespace rc;

const char* kSprites[] = {"Box", "Barrel", "Stickman", "Plank", "Bomb", "Laser", "Steel", "ButtonGreen"};

RenderAssets assets() {
  RenderAssets a;
  a.assetDir = std::string(RICOCHET_SOURCE_DIR) + "/assets";
  return a;
}

std::unique_ptr<SdlRenderer> surface() {
  Log::setStderr(false);
  return std::unique_ptr<SdlRenderer>(static_cast<SdlRenderer*>(makeSurfaceRenderer(1280, 720, assets()).release()));
}

// The renderer alone: 500 sprite draws of 8 kinds at 32..96 px with rotation, and 50 cached text boxes.
void BM_Frame500Sprites50Texts(benchmark::State& state) {
  auto r = surface();
  TextStyle style;
  style.size = 22;
  style.color = Color::white();
  style.align = TextAlign::MiddleCenter;
  auto frame = [&] {
    r->beginFrame({0.2f, 0.2f, 0.3f, 1});
    for (int i = 0; i < 500; ++i) {
      SpriteDraw d;
      d.sprite = kSprites[i % 8];
      float size = 32 + (i * 7) % 64;
      d.dest = {static_cast<float>((i * 97) % 1200), static_cast<float>((i * 53) % 660), size, size};
      d.rotation = static_cast<float>(i * 13 % 360);
      d.tint = {1, 1, 1, 1};
      r->drawSprite(d);
    }
    for (int i = 0; i < 50; ++i)
      r->drawText(i % 2 ? "关卡 " + std::to_string(i) : "Level " + std::to_string(i),
                  {static_cast<float>((i % 10) * 128), static_cast<float>((i / 10) * 140), 128, 40}, style);
    r->endFrame();
  };
  frame();  // rasterise and render everything once: the steady state is what a game frame costs
  for (auto _ : state) frame();
  state.counters["sprite textures"] = static_cast<double>(r->spriteTextureCount());
  state.counters["text textures"] = static_cast<double>(r->textTextureCount());
}
BENCHMARK(BM_Frame500Sprites50Texts)->Unit(benchmark::kMillisecond);

// The same frame through the engine: 500 SpriteRenderer objects and a camera, found, sorted and drawn by the
// graphics service (no UI text here; the renderer-only figure above has the texts).
void BM_EngineFrame500SpriteObjects(benchmark::State& state) {
  Log::setStderr(false);
  EngineConfig config;
  config.assetDir = std::string(RICOCHET_SOURCE_DIR) + "/assets";
  config.loadProject = false;
  Engine engine(config);
  registerPlatformTypes(engine.types());
  installPlatformServices(engine, {});
  engine.service<Graphics>()->useRenderer(makeSurfaceRenderer(1280, 720, assets()));
  std::string json = R"({"objects":[{"name":"Cam","position":[0,0,-10],"components":[{"type":"Camera"}]})";
  for (int i = 0; i < 500; ++i)
    json += R"(,{"name":"S)" + std::to_string(i) + R"(","position":[)" + std::to_string((i % 25) * 0.7 - 8.5) + "," +
            std::to_string((i / 25) * 0.5 - 4.8) + R"(,0],"rotation":[0,0,)" + std::to_string(i * 13 % 360) +
            R"(],"components":[{"type":"SpriteRenderer","sprite":")" + kSprites[i % 8] +
            R"(","size":[0.6,0.6],"sortingOrder":)" + std::to_string(i % 5) + "}]}";
  json += "]}";
  engine.loadSceneFromText(json, "Bench");
  engine.frame(1.0f / 60);
  for (auto _ : state) engine.frame(1.0f / 60);
  state.counters["drawn"] = engine.service<Graphics>()->lastDrawCount();
}
BENCHMARK(BM_EngineFrame500SpriteObjects)->Unit(benchmark::kMillisecond);

// One text box whose texture is cached: layout lookup plus a textured copy.
void BM_TextCacheHit(benchmark::State& state) {
  auto r = surface();
  TextStyle style;
  style.size = 24;
  r->beginFrame(Color::black());
  r->drawText("剩余子弹：3", {100, 100, 300, 50}, style);
  int n = 0;
  for (auto _ : state) {
    r->drawText("剩余子弹：3", {100, 100, 300, 50}, style);
    if (++n % 256 == 0) {  // keep SDL's command queue short, as a real frame would
      state.PauseTiming();
      r->endFrame();
      r->beginFrame(Color::black());
      state.ResumeTiming();
    }
  }
  r->endFrame();
  state.counters["text textures"] = static_cast<double>(r->textTextureCount());
}
BENCHMARK(BM_TextCacheHit)->Unit(benchmark::kMicrosecond);

// A new string every time (a changing counter): line breaking, glyph rendering and a texture upload.
void BM_TextCacheMiss(benchmark::State& state) {
  auto r = surface();
  TextStyle style;
  style.size = 24;
  int n = 0;
  r->beginFrame(Color::black());
  for (auto _ : state) {
    r->drawText("剩余子弹：" + std::to_string(n), {100, 100, 300, 50}, style);
    if (++n % 256 == 0) {  // drop the textures made so far: each string is new, so memory would only grow
      state.PauseTiming();
      r->endFrame();
      r->clearCaches();
      r->beginFrame(Color::black());
      state.ResumeTiming();
    }
  }
  r->endFrame();
}
BENCHMARK(BM_TextCacheMiss)->Unit(benchmark::kMicrosecond);

// Rasterising one SVG sprite (the stickman, 120×240 authored) at the pixel size of a drawn sprite.
void BM_SvgRasterise(benchmark::State& state) {
  Log::setStderr(false);
  SpriteLibrary sprites(std::string(RICOCHET_SOURCE_DIR) + "/assets");
  int width = static_cast<int>(state.range(0));
  for (auto _ : state) {
    SDL_Surface* s = sprites.rasterise("Stickman", width, width * 2);
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_SvgRasterise)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// The costliest sprite the loader accepts, drawn at the largest drawing size: N shapes each spanning the whole
// picture (a fill and a stroke are a pass each), at 4096×4096. The loader refuses more than
// SvgImage::kMaxShapeSpans full-height passes, so the Arg at that limit is the bound on one sprite's raster time.
void BM_SvgCostliestAccepted(benchmark::State& state) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)";
  for (int i = 0; i < state.range(0); ++i)
    svg += "<path d=\"M0 0H64L" + std::to_string(i % 64) + " 64Z\" fill=\"#" + std::to_string(100 + i % 900) + "\"/>";
  svg += "</svg>";
  const SvgImage image = SvgImage::parse(svg);
  state.counters["refused"] = image.unsafe().empty() ? 0 : 1;
  for (auto _ : state) {
    SDL_Surface* s = image.rasterise(4096, 4096).valueOr(nullptr);
    benchmark::DoNotOptimize(s);
    SDL_FreeSurface(s);
  }
}
BENCHMARK(BM_SvgCostliestAccepted)->Arg(1)->Arg(SvgImage::kMaxShapeSpans)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
