// The game in a real window, mouse or finger as the pointer, at the display's rate.
#include "app/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <random>
#include <vector>

#include "app/ProgramSetup.h"
#include "app/ScenarioRunner.h"
#include "app/SessionRecorder.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/HostService.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"

namespace rc::app {

namespace {

// Set from the signal handler; the frame loop polls it. Signals only allow this kind of flag.
std::atomic<bool> stopRequested{false};
void onSignal(int) { stopRequested.store(true); }

struct SdlVideo {
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  ~SdlVideo() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

struct WindowHandle {
  SDL_Window* window = nullptr;
  ~WindowHandle() {
    if (window) SDL_DestroyWindow(window);
  }
};

// Window coordinates (origin top-left) → engine screen pixels (origin bottom-left) of the game area, which a
// letterboxing renderer places inside the drawable. Points on the bars fall outside the game's screen; the
// pointer keeps them, so a release there still counts as a release.
Vec2 toScreen(SDL_Window* window, Renderer& renderer, int x, int y) {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_Renderer* sdl = SDL_GetRenderer(window);
  if (!sdl || SDL_GetRendererOutputSize(sdl, &ow, &oh) != 0) {
    Vec2 s = renderer.size();
    ow = static_cast<int>(s.x);
    oh = static_cast<int>(s.y);
  }
  float sx = static_cast<float>(ow) / static_cast<float>(ww > 0 ? ww : 1);
  float sy = static_cast<float>(oh) / static_cast<float>(wh > 0 ? wh : 1);
  Rect area = renderer.gameArea();
  return {static_cast<float>(x) * sx - area.x, area.h - (static_cast<float>(y) * sy - area.y)};
}

}  // namespace

int runWindowSession(const WindowSessionOptions& options) {
  if (options.stopOnSignals) {
    // The program owns SIGINT/SIGTERM: both end the loop and the program exits cleanly with status 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
  }

  SdlVideo video;
  if (!video.ok) {
    std::fprintf(stderr, "ricochet: no video: %s\n", SDL_GetError());
    return 1;
  }
  WindowHandle win;
  // A phone's window is its whole screen (SDL's Android backend sizes it); touches arrive as the left mouse
  // button, which SDL synthesises from the first finger.
  Uint32 flags = SDL_WINDOW_SHOWN | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE);
  win.window = SDL_CreateWindow("Ricochet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
  if (!win.window) {
    std::fprintf(stderr, "ricochet: no window: %s\n", SDL_GetError());
    return 1;
  }

  std::unique_ptr<Engine> engine;
  try {
    PlatformOptions platform;
    platform.window = true;
    platform.audio = true;
    platform.settingsPath = options.settingsPath;
    engine = makeEngine(options.assets, false, {1280, 720}, platform);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ricochet: %s\n", e.what());
    return 1;
  }
  Graphics* graphics = engine->service<Graphics>();
  auto windowRenderer = makeWindowRenderer(win.window, renderAssetsFor(*engine));
  if (!graphics || !windowRenderer) {
    std::fprintf(stderr, "ricochet: no renderer for the window\n");
    return 1;
  }
  graphics->useRenderer(std::move(windowRenderer));
  engine->setScreenSize(graphics->renderer().size());
  auto* hosts = engine->service<HostService>();
  std::string scene;
  if (options.replay) {
    options.replay->prepare(*engine);
    std::string why;
    scene = options.replay->startScene(*engine, why);
    if (scene.empty()) std::fprintf(stderr, "ricochet: %s\n", why.c_str());
  } else {
    if (hosts && options.makeHost) {
      if (std::unique_ptr<Host> host = options.makeHost()) hosts->setHost(std::move(host));
    }
    uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    engine->random().seed(seed);
    scene = startScene(*engine, options.scene);
    if (options.record && !scene.empty()) {
      options.record->begin(*engine, scene, seed);
      if (hosts) hosts->onDeliver = [&](const HostMessage& m) { options.record->message(*engine, m); };
    }
  }
  if (scene.empty() || !engine->loadSceneNow(scene)) return 1;

  // Vsync paces the loop where the renderer has it; otherwise wait out the display's frame ourselves.
  SDL_DisplayMode mode;
  int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(win.window), &mode) == 0 && mode.refresh_rate > 0
                    ? mode.refresh_rate
                    : 60;
  const double frameSeconds = 1.0 / refresh;
  const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  Input& input = engine->input();
  SessionRecorder* record = options.record.get();
  ScenarioPlayback* replay = options.replay.get();
  std::vector<std::string> held, replayErrors;
  auto pointer = [&](const char* kind, Vec2 at) {
    if (kind[0] == 'd') input.pointerDown(at);
    else if (kind[0] == 'u') input.pointerUp(at);
    else input.pointerMove(at);
    if (record) record->pointer(*engine, kind, at);
  };
  bool running = true;
  while (running && !stopRequested.load()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
        running = false;
        continue;
      }
      if (replay) continue;  // a replay's input is the recording's; the window only watches
      switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT)
            pointer("down", toScreen(win.window, graphics->renderer(), e.button.x, e.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT)
            pointer("up", toScreen(win.window, graphics->renderer(), e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          pointer("move", toScreen(win.window, graphics->renderer(), e.motion.x, e.motion.y));
          break;
        case SDL_KEYDOWN:
          if (!e.key.repeat) {
            std::string key = SDL_GetKeyName(e.key.keysym.sym);
            input.keyDown(key);
            if (std::find(held.begin(), held.end(), key) == held.end()) held.push_back(key);
          }
          break;
        case SDL_KEYUP: {
          std::string key = SDL_GetKeyName(e.key.keysym.sym);
          input.keyUp(key);
          held.erase(std::remove(held.begin(), held.end(), key), held.end());
          break;
        }
        default:
          break;
      }
    }
    if (!running) break;
    Uint64 now = SDL_GetPerformanceCounter();
    double spentBefore = static_cast<double>(now - last) * tick;
    last = now;
    float delta;
    double pace = frameSeconds;
    if (replay) {
      int next = static_cast<int>(engine->frameCount()) + 1;
      if (next > replay->frames()) break;
      replay->beforeFrame(*engine, next, replayErrors);
      delta = replay->frameTime(next);
      pace = delta;  // the recorded pace
    } else {
      // A long stall (a dragged window, a debugger) must not turn into a burst of fixed steps.
      delta = static_cast<float>(spentBefore > 0.25 ? 0.25 : spentBefore);
      if (record) {
        record->keys(*engine, held);
        record->frame(delta);
      }
    }
    engine->frame(delta);
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
    if (spent < pace) SDL_Delay(static_cast<Uint32>((pace - spent) * 1000));
  }
  for (const auto& problem : replayErrors) std::fprintf(stderr, "ricochet replay: %s\n", problem.c_str());
  if (record) {
    if (hosts) hosts->onDeliver = nullptr;
    std::string error;
    if (!record->finish(*engine, error)) {
      std::fprintf(stderr, "ricochet: %s\n", error.c_str());
      return 1;
    }
  }
  engine.reset();
  return 0;
}

}  // namespace rc::app
