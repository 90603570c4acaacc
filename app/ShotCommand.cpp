// `ricochet shot`: a scene drawn headless by the software renderer after N frames, written as a PNG. Sprites that
// do not draw are warnings, or with --strict a failure.
#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/Arguments.h"
#include "app/ErrorOutput.h"
#include "app/ProgramSetup.h"
#include "app/ScratchFolder.h"
#include "app/Subcommand.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "platform/store/SettingsStore.h"

namespace rc::app {

namespace {

// A parsed --tap: `frame` is the one the finger goes up at, `at` the world point.
struct Tap {
  int frame;
  Vec2 at;
};
struct Send {
  int frame;
  std::string object, method;
};

struct ShotOptions {
  std::string assets, scene, out;
  int frames = 1;
  int width = 1280, height = 720;
  bool strict = false;
  std::vector<std::pair<std::string, int>> settings;  // KEY=N, put into a fresh settings store before the scene loads
  std::vector<Tap> taps;    // X,Y@FRAME: a finger down on the world point two frames before FRAME, up at it
  std::vector<Send> sends;  // OBJECT:METHOD@FRAME: a message by name just before FRAME runs
};

constexpr const char* kWho = "ricochet shot";
constexpr int kMaxFrames = 100000;
constexpr double kMaxCoordinate = 1e9;  // world units, as in scenario files

// The parsers of the repeatable options; each refuses a value it cannot take whole (a usage error).
std::pair<std::string, int> parseSetting(const std::string& s) {
  const auto eq = s.find('=');
  std::optional<long long> n;
  if (eq != std::string::npos && eq > 0) n = parseWhole(std::string_view(s).substr(eq + 1), INT32_MIN, INT32_MAX);
  if (!n)
    refuseArgument("--setting '" + s + "': expected KEY=N, N a whole number from " + std::to_string(INT32_MIN) +
                   " to " + std::to_string(INT32_MAX));
  return {s.substr(0, eq), static_cast<int>(*n)};
}

Tap parseTap(const std::string& s) {
  const auto comma = s.find(','), at = s.rfind('@');
  std::optional<double> x, y;
  std::optional<long long> frame;
  if (comma != std::string::npos && at != std::string::npos && comma < at) {
    const std::string_view v(s);
    x = parseReal(v.substr(0, comma), -kMaxCoordinate, kMaxCoordinate);
    y = parseReal(v.substr(comma + 1, at - comma - 1), -kMaxCoordinate, kMaxCoordinate);
    frame = parseWhole(v.substr(at + 1), 3, kMaxFrames);
  }
  if (!x || !y || !frame)
    refuseArgument("--tap '" + s +
                   "': expected X,Y@FRAME, X and Y world coordinates from -1e9 to 1e9 and FRAME a "
                   "whole number from 3 to " +
                   std::to_string(kMaxFrames));
  return {static_cast<int>(*frame), {static_cast<float>(*x), static_cast<float>(*y)}};
}

Send parseSend(const std::string& s) {
  const auto colon = s.find(':'), at = s.rfind('@');
  std::optional<long long> frame;
  if (colon != std::string::npos && at != std::string::npos && colon > 0 && at > colon + 1)
    frame = parseWhole(std::string_view(s).substr(at + 1), 1, kMaxFrames);
  if (!frame)
    refuseArgument("--send '" + s +
                   "': expected OBJECT:METHOD@FRAME, both names given and FRAME a whole number "
                   "from 1 to " +
                   std::to_string(kMaxFrames));
  return {static_cast<int>(*frame), s.substr(0, colon), s.substr(colon + 1, at - colon - 1)};
}

// What the options say together, once all are parsed.
void checkShot(const ShotOptions& o) {
  std::string extension = std::filesystem::path(o.out).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A device or a pipe (/dev/stdout, a fifo) has no name to say what it holds: the PNG goes there as it is.
  std::error_code ec;
  const bool stream = std::filesystem::exists(o.out, ec) && !std::filesystem::is_regular_file(o.out, ec) &&
                      !std::filesystem::is_directory(o.out, ec);
  if (extension != ".png" && !stream)
    refuseArgument("--out '" + o.out + "': the picture is written as PNG, so its name must end in .png");
  for (const Tap& t : o.taps)
    if (t.frame > o.frames)
      refuseArgument("--tap at frame " + std::to_string(t.frame) + " lies after the last frame (--frames " +
                     std::to_string(o.frames) + ")");
  for (const Send& m : o.sends)
    if (m.frame > o.frames)
      refuseArgument("--send at frame " + std::to_string(m.frame) + " lies after the last frame (--frames " +
                     std::to_string(o.frames) + ")");
}

// The log's errors while the picture was made: the sprites that did not draw, and anything else that broke.
struct ShotProblems {
  std::vector<std::string> sprites, others;
};
ShotProblems problemsIn(const MemoryLogSink& log) {
  ShotProblems out;
  for (const LogEntry& e : log.entries())
    if (e.level == LogLevel::Error) (e.text.rfind("sprite: ", 0) == 0 ? out.sprites : out.others).push_back(e.text);
  return out;
}

// The frames before the picture, with the taps and messages asked for.
void playFrames(Engine& engine, const ShotOptions& o) {
  for (int frame = 1; frame <= o.frames; ++frame) {
    for (const Tap& t : o.taps) {
      Camera* cam = Camera::main(engine);
      Vec2 p = cam ? cam->worldToScreen(Vec3{t.at.x, t.at.y, 0}).xy() : t.at;
      if (t.frame - 2 == frame) engine.input().pointerDown(p);
      if (t.frame == frame) engine.input().pointerUp(p);
    }
    for (const Send& s : o.sends)
      if (s.frame == frame) engine.sendMessage(s.object, s.method);
    engine.frame(1.0f / 60);
  }
}

// Prints what went wrong while the frames ran; false when that leaves no picture to write (a sprite problem
// under --strict).
bool reportProblems(const ShotProblems& problems, bool strict) {
  for (const std::string& e : problems.others) printError(kWho, Error(e), LogLevel::Warning);
  for (const std::string& e : problems.sprites)
    printError(kWho, Error(e), strict ? LogLevel::Error : LogLevel::Warning);
  if (!strict || problems.sprites.empty()) return true;
  printError(kWho, Error("no picture written: " + std::to_string(problems.sprites.size()) + " sprite problem" +
                         (problems.sprites.size() == 1 ? "" : "s") + " (--strict)"));
  return false;
}

int runShot(const ShotOptions& o) {
  std::string assets;
  if (int status = prepareAssets("shot", o.assets, o.scene, assets)) return status;
  const auto& settings = o.settings;
  // The picture's settings (the presets, and whatever its frames save) go to a store of its own, never into
  // the player's.
  PlatformOptions options;
  std::optional<ScratchFolder> temp;  // removed after the engine (declared after it)
  std::unique_ptr<Engine> engine;
  try {
    temp.emplace("shot");
    options.settingsPath = temp->file("settings.db");
    engine = makeEngine(assets, true, {static_cast<float>(o.width), static_cast<float>(o.height)}, options);
  } catch (const LoadError& e) {
    printError(kWho, e.error());
    return 1;
  } catch (const std::exception& e) {
    printError(kWho, Error(e.what()));
    return 1;
  }
  Graphics* graphics = engine->service<Graphics>();
  auto surface = makeSurfaceRenderer(o.width, o.height, renderAssetsFor(*engine));
  if (!graphics || !surface) {
    printError(kWho, Error("no software renderer"));
    return 1;
  }
  graphics->useRenderer(std::move(surface));
  if (auto* store = engine->service<SettingsStore>()) {
    for (const auto& [k, v] : settings) store->setInt(k, v);
    store->flush();
  }
  auto log = std::make_shared<MemoryLogSink>();
  Log::addSink(log);
  struct Detach {
    std::shared_ptr<MemoryLogSink>& sink;
    ~Detach() { Log::removeSink(sink); }
  } detach{log};
  if (!engine->loadSceneNow(o.scene)) {
    // The loader's own lines below the command's, indented.
    std::string failed = "the scene '" + o.scene + "' did not load";
    for (const std::string& e : problemsIn(*log).others) failed += "\n  " + e;
    printError(kWho, Error(failed));
    return kExitFailure;
  }
  playFrames(*engine, o);
  if (!reportProblems(problemsIn(*log), o.strict)) return kExitFailure;
  log->clear();
  if (!graphics->renderer().savePng(o.out)) {
    // The renderer says why (the path and the failed step) in the log, which is quiet without -v.
    const std::vector<std::string> why = problemsIn(*log).others;
    if (why.empty()) printError(kWho, Error("could not write '" + o.out + "'"));
    for (const std::string& e : why) printError(kWho, Error(e));
    return kExitFailure;
  }
  return 0;
}

}  // namespace

void addShotCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("shot", "Render a scene headless to a PNG file");
  auto o = std::make_shared<ShotOptions>();
  cmd->add_option("--scene", o->scene, "Scene to draw (a name in the project's scene list)")
      ->type_name("NAME")
      ->required();
  addWholeOption(*cmd, "--frames", o->frames, 1, kMaxFrames, "Frames to run before the picture (default 1)");
  cmd->add_option("--out", o->out, "PNG file to write (its name ends in .png)")->type_name("FILE")->required();
  addWholeOption(*cmd, "--width", o->width, 16, 8192, "Picture width in pixels (default 1280)");
  addWholeOption(*cmd, "--height", o->height, 16, 8192, "Picture height in pixels (default 720)");
  cmd->add_option("--assets", o->assets, kAssetsHelp)->type_name("DIR");
  cmd->add_flag("--strict", o->strict,
                "Fail (exit 1, no picture) when a sprite is missing or broken; without it "
                "that is a warning");
  // Each repeatable value is parsed as it is read, into the list it fills.
  auto repeatable = [&](const char* name, auto parse, auto& list, const char* type, const char* help) {
    cmd->add_option(
           name,
           [parse, &list](const CLI::results_t& values) {
             for (const std::string& v : values) list.push_back(parse(v));
             return true;
           },
           help)
        ->type_name(type)
        ->take_all();  // every use of the option, not only the last
  };
  repeatable("--setting", parseSetting, o->settings, "KEY=N",
             "KEY=N put into a fresh settings store first (repeatable)");
  repeatable("--tap", parseTap, o->taps, "X,Y@FRAME",
             "X,Y@FRAME: a tap on a world point, pressed two frames before FRAME and released at it (repeatable)");
  repeatable("--send", parseSend, o->sends, "OBJECT:METHOD@FRAME",
             "OBJECT:METHOD@FRAME: a message by name just before FRAME (repeatable)");
  cmd->callback([&action, o] {
    checkShot(*o);
    action = [o] { return runShot(*o); };
  });
}

}  // namespace rc::app
