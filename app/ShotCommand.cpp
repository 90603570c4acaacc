// `ricochet shot`: a scene drawn headless by the software renderer after N frames, written as a PNG.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/ProgramSetup.h"
#include "app/Subcommand.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"

namespace rc::app {

namespace {

struct ShotOptions {
  std::string assets, scene, out;
  int frames = 1;
  int width = 1280, height = 720;
};

int runShot(const ShotOptions& o) {
  std::string assets = findAssetDir(o.assets);
  if (assets.empty()) {
    std::fprintf(stderr, "ricochet shot: no assets folder with a project.json found (use --assets DIR)\n");
    return 2;
  }
  std::unique_ptr<Engine> engine;
  try {
    engine = makeEngine(assets, true, {static_cast<float>(o.width), static_cast<float>(o.height)}, PlatformOptions{});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ricochet shot: %s\n", e.what());
    return 1;
  }
  Graphics* graphics = engine->service<Graphics>();
  auto surface = makeSurfaceRenderer(o.width, o.height, renderAssetsFor(*engine));
  if (!graphics || !surface) {
    std::fprintf(stderr, "ricochet shot: no software renderer\n");
    return 1;
  }
  graphics->useRenderer(std::move(surface));
  std::string scene = startScene(*engine, o.scene);
  if (scene.empty() || !engine->loadSceneNow(scene)) {
    std::fprintf(stderr, "ricochet shot: scene '%s' did not load\n", o.scene.c_str());
    return 1;
  }
  for (int i = 0; i < o.frames; ++i) engine->frame(1.0f / 60);
  if (!graphics->renderer().savePng(o.out)) {
    std::fprintf(stderr, "ricochet shot: could not write '%s'\n", o.out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void addShotCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("shot", "Render a scene headless to a PNG file");
  auto o = std::make_shared<ShotOptions>();
  cmd->add_option("--scene", o->scene, "Scene to draw (a name in the project's scene list)")->required();
  cmd->add_option("--frames", o->frames, "Frames to run before the picture")->check(CLI::Range(1, 100000));
  cmd->add_option("--out", o->out, "PNG file to write")->required();
  cmd->add_option("--width", o->width, "Picture width in pixels")->check(CLI::Range(16, 8192));
  cmd->add_option("--height", o->height, "Picture height in pixels")->check(CLI::Range(16, 8192));
  cmd->add_option("--assets", o->assets, "Assets folder (holds project.json)");
  cmd->callback([&action, o] { action = [o] { return runShot(*o); }; });
}

}  // namespace rc::app
