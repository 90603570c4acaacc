// `ricochet shot`: a scene drawn headless by the software renderer after N frames, written as a PNG.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <vector>

#include "app/ProgramSetup.h"
#include "app/ScratchFolder.h"
#include "app/Subcommand.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/store/SettingsStore.h"
#include "platform/render/RenderBackends.h"

namespace rc::app {

namespace {

struct ShotOptions {
  std::string assets, scene, out;
  int frames = 1;
  int width = 1280, height = 720;
  std::vector<std::string> settings;  // KEY=N, put into a fresh settings store before the scene loads
  std::vector<std::string> taps;      // X,Y@FRAME: a finger down on the world point two frames before FRAME, up at it
  std::vector<std::string> sends;     // OBJECT:METHOD@FRAME: a message by name just before FRAME runs
};

struct Tap {
  int frame;
  Vec2 at;
};
struct Send {
  int frame;
  std::string object, method;
};

bool parseInputs(const ShotOptions& o, std::vector<std::pair<std::string, int>>& settings, std::vector<Tap>& taps,
                 std::vector<Send>& sends) {
  for (const std::string& s : o.settings) {
    auto eq = s.find('=');
    try {
      if (eq == std::string::npos || eq == 0) throw std::invalid_argument(s);
      settings.emplace_back(s.substr(0, eq), std::stoi(s.substr(eq + 1)));
    } catch (const std::exception&) {
      std::fprintf(stderr, "ricochet shot: --setting '%s': expected KEY=whole number\n", s.c_str());
      return false;
    }
  }
  for (const std::string& s : o.taps) {
    float x = 0, y = 0;
    int frame = 0;
    if (std::sscanf(s.c_str(), "%f,%f@%d", &x, &y, &frame) != 3 || frame < 3) {
      std::fprintf(stderr, "ricochet shot: --tap '%s': expected X,Y@FRAME with FRAME from 3\n", s.c_str());
      return false;
    }
    taps.push_back({frame, {x, y}});
  }
  for (const std::string& s : o.sends) {
    auto colon = s.find(':'), at = s.rfind('@');
    try {
      if (colon == std::string::npos || at == std::string::npos || at < colon) throw std::invalid_argument(s);
      sends.push_back({std::stoi(s.substr(at + 1)), s.substr(0, colon), s.substr(colon + 1, at - colon - 1)});
    } catch (const std::exception&) {
      std::fprintf(stderr, "ricochet shot: --send '%s': expected OBJECT:METHOD@FRAME\n", s.c_str());
      return false;
    }
  }
  return true;
}

int runShot(const ShotOptions& o) {
  std::string assets = findAssetDir(o.assets);
  if (assets.empty()) {
    std::fprintf(stderr, "ricochet shot: no assets folder with a project.json found (use --assets DIR)\n");
    return 2;
  }
  std::vector<std::pair<std::string, int>> settings;
  std::vector<Tap> taps;
  std::vector<Send> sends;
  if (!parseInputs(o, settings, taps, sends)) return 2;
  // The picture's settings (the presets, and whatever its frames save) go to a store of its own, never into
  // the player's.
  PlatformOptions options;
  std::optional<ScratchFolder> temp;  // removed after the engine (declared after it)
  std::unique_ptr<Engine> engine;
  try {
    temp.emplace("shot");
    options.settingsPath = temp->file("settings.db");
    engine = makeEngine(assets, true, {static_cast<float>(o.width), static_cast<float>(o.height)}, options);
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
  if (auto* store = engine->service<SettingsStore>()) {
    for (const auto& [k, v] : settings) store->setInt(k, v);
    store->flush();
  }
  std::string scene = startScene(*engine, o.scene);
  if (scene.empty() || !engine->loadSceneNow(scene)) {
    std::fprintf(stderr, "ricochet shot: scene '%s' did not load\n", o.scene.c_str());
    return 1;
  }
  for (int frame = 1; frame <= o.frames; ++frame) {
    for (const Tap& t : taps) {
      Camera* cam = Camera::main(*engine);
      Vec2 p = cam ? cam->worldToScreen(Vec3{t.at.x, t.at.y, 0}).xy() : t.at;
      if (t.frame - 2 == frame) engine->input().pointerDown(p);
      if (t.frame == frame) engine->input().pointerUp(p);
    }
    for (const Send& s : sends)
      if (s.frame == frame) engine->sendMessage(s.object, s.method);
    engine->frame(1.0f / 60);
  }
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
  cmd->add_option("--setting", o->settings, "KEY=N put into a fresh settings store first (repeatable)");
  cmd->add_option("--tap", o->taps, "X,Y@FRAME: a tap on a world point released at FRAME (repeatable)");
  cmd->add_option("--send", o->sends, "OBJECT:METHOD@FRAME: a message by name before FRAME (repeatable)");
  cmd->callback([&action, o] { action = [o] { return runShot(*o); }; });
}

}  // namespace rc::app
