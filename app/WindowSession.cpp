// The game in a real window, mouse or finger as the pointer, at the display's rate.
#include "app/WindowSession.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

#include "app/GameWindow.h"
#include "app/ProgramSetup.h"
#include "app/ScenarioRunner.h"
#include "app/SessionRecorder.h"
#include "app/StateReport.h"
#include "app/WindowRendererChoice.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/HostService.h"
#include "platform/host/SimulatedHost.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderBackends.h"
#include "platform/render/ScreenStrip.h"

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

// Output pixels → engine screen pixels (origin bottom-left) of the game area, which a letterboxing renderer
// places inside the drawable. Points on the bars fall outside the game's screen; the pointer keeps them, so
// a release there still counts as a release.
Vec2 toScreen(Renderer& renderer, Vec2 output) {
  Rect area = renderer.gameArea();
  return {output.x - area.x, area.h - (output.y - area.y)};
}

bool inside(const Rect& r, Vec2 p) { return r.w > 0 && p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// The app leaving the player's sight and coming back, as SDL reports it, told to the engine's life cycle (which
// decides what it means for the game). A phone reports the background, a desktop a minimised (or unmapped)
// window and the keyboard focus going elsewhere; a phone reports focus and minimising too.
void feedLifecycle(const SDL_Event& e, AppLifecycle& life) {
  using Reason = AppLifecycle::Reason;
  switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: life.leave(Reason::Background); return;
    case SDL_APP_DIDENTERFOREGROUND: life.comeBack(Reason::Background); return;
    case SDL_WINDOWEVENT: break;
    default: return;
  }
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST: life.leave(Reason::Unfocused); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: life.comeBack(Reason::Unfocused); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: life.leave(Reason::Minimised); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED: life.comeBack(Reason::Minimised); break;
    default: break;
  }
}

}  // namespace

namespace {

// With RICOCHET_START_TIMES=1 set, the session writes a line to standard error at each stage of its start, up
// to the first presented frame, with the wall clock (Unix seconds): scripts/measure-start reads them.
void startStage(const char* stage) {
  static const bool wanted = [] {
    const char* v = std::getenv("RICOCHET_START_TIMES");
    return v && v[0] == '1';
  }();
  if (!wanted) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(stderr, "ricochet start: %s %lld.%09ld\n", stage, static_cast<long long>(now.tv_sec), now.tv_nsec);
}

}  // namespace

struct WindowSession::State {
  WindowSessionOptions options;
  std::optional<SdlVideo> video;  // started in start(), after the signal hint SDL reads as it starts
  std::unique_ptr<GameWindow> win;  // declared before the engine so that it outlives the engine drawing on it
  std::unique_ptr<Engine> engine;
  Graphics* graphics = nullptr;
  HostService* hosts = nullptr;
  double frameSeconds = 1.0 / 60;
  double tick = 0;
  Uint64 last = 0;
  double pace = 0, spent = 0;  // the last frame's intended and actual length, seconds
  std::vector<std::string> held, replayErrors;
  // The strip below the game (the desktop host's console) takes the presses that start on it, up to their
  // release; the game never sees them, so a click on the console is not a shot.
  bool stripPress = false;
  bool running = false;

  explicit State(WindowSessionOptions o) : options(std::move(o)) {}
  // The strip below the game (the desktop host's console), in window units; a phone has none.
  int stripHeight() const {
    return graphics && graphics->strip() && !options.phone ? static_cast<int>(graphics->strip()->stripHeight()) : 0;
  }
  void pointer(const char* kind, int x, int y);
  void event(const SDL_Event& e);
};

void WindowSession::State::pointer(const char* kind, int x, int y) {
  Renderer& renderer = graphics->renderer();
  Vec2 out = win->toOutput(x, y);
  ScreenStrip* strip = graphics->strip();
  Rect area = renderer.stripArea();
  if (strip && (stripPress || (kind[0] == 'd' && inside(area, out)))) {
    Vec2 at{out.x - area.x, area.h - (out.y - area.y)}, size{area.w, area.h};
    if (kind[0] == 'd') {
      stripPress = true;
      strip->pointerDown(at, size);
    } else if (kind[0] == 'u') {
      stripPress = false;
      strip->pointerUp(at, size);
    }
    return;
  }
  Vec2 at = toScreen(renderer, out);
  Input& input = engine->input();
  if (kind[0] == 'd') input.pointerDown(at);
  else if (kind[0] == 'u') input.pointerUp(at);
  else input.pointerMove(at);
  if (options.record) options.record->pointer(*engine, kind, at);
}

void WindowSession::State::event(const SDL_Event& e) {
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
    running = false;
    return;
  }
  // The window's own key, never the game's: F11 switches the desktop's fullscreen.
  if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F11) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) win->toggleFullscreen();
    return;
  }
  if (options.replay) return;  // a replay's input and timing are the recording's; the window only watches
  feedLifecycle(e, engine->lifecycle());
  Input& input = engine->input();
  SessionRecorder* record = options.record.get();
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) pointer("down", e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) pointer("up", e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      pointer("move", e.motion.x, e.motion.y);
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) {
        std::string key = SDL_GetKeyName(e.key.keysym.sym);
        input.keyDown(key);
        if (std::find(held.begin(), held.end(), key) == held.end()) held.push_back(key);
        // Each change is recorded as it comes: a tap that goes down and up between two frames is a press
        // the game sees, and a per-frame look at the held keys would miss it.
        if (record) record->keys(*engine, held);
      }
      break;
    case SDL_KEYUP: {
      std::string key = SDL_GetKeyName(e.key.keysym.sym);
      input.keyUp(key);
      held.erase(std::remove(held.begin(), held.end(), key), held.end());
      if (record) record->keys(*engine, held);
      break;
    }
    default:
      break;
  }
}

WindowSession::WindowSession(WindowSessionOptions options) : s_(std::make_unique<State>(std::move(options))) {}
WindowSession::~WindowSession() = default;

Engine* WindowSession::engine() { return s_->engine.get(); }

bool WindowSession::start() {
  State& s = *s_;
  const WindowSessionOptions& options = s.options;
  startStage("session");
  if (options.stopOnSignals) {
    // The program owns SIGINT/SIGTERM: both end the loop and the program exits cleanly with status 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
  }
  s.video.emplace();
  if (!s.video->ok) {
    std::fprintf(stderr, "ricochet: no video: %s\n", SDL_GetError());
    return false;
  }
  try {
    PlatformOptions platform;
    platform.window = true;
    platform.audio = true;
    platform.settingsPath = options.settingsPath;
    s.engine = makeEngine(options.assets, false, {1280, 720}, platform);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ricochet: %s\n", e.what());
    return false;
  }
  Engine& engine = *s.engine;
  startStage("engine");
  s.graphics = engine.service<Graphics>();
  s.hosts = engine.service<HostService>();
  if (!options.replay && s.hosts && options.makeHost) {
    if (std::unique_ptr<Host> host = options.makeHost()) s.hosts->setHost(std::move(host));
    // The desktop host's console strip is made now rather than at the first frame, so that the window has
    // room for it from the start and the first frame is drawn at the game's full size (drawn smaller, every
    // sprite of it was rasterised again at the second frame).
    if (auto* simulated = dynamic_cast<SimulatedHost*>(&s.hosts->host())) simulated->openConsole(engine);
  }

  // A phone's window is its whole screen (SDL's Android backend sizes it); touches arrive as the left mouse
  // button, which SDL synthesises from the first finger.
  const std::string rendererChoice = chooseWindowRenderer();
  if (!rendererChoice.empty()) Log::info(rendererChoice);
  s.win = std::make_unique<GameWindow>(options.phone, options.fullscreen, s.stripHeight());
  if (!s.win->ok()) {
    std::fprintf(stderr, "ricochet: no window: %s\n", s.win->error().c_str());
    return false;
  }
  startStage("window");
  // The renderer in two steps: its SDL part (a GL context where there is a GL driver: the slowest part of the
  // start on a virtual display) is made while worker threads rasterise the sprites the scene's world shows.
  std::unique_ptr<Renderer> windowRenderer = prepareWindowRenderer(s.win->sdl(), renderAssetsFor(engine));
  if (!s.graphics || !windowRenderer) {
    std::fprintf(stderr, "ricochet: no renderer for the window\n");
    return false;
  }
  std::string scene;
  if (options.replay) {
    options.replay->prepare(engine);
    engine.setWaitForLoads(true);  // as the recording did
    std::string why;
    scene = options.replay->startScene(engine, why);
    if (scene.empty()) std::fprintf(stderr, "ricochet: %s\n", why.c_str());
  } else {
    uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    engine.random().seed(seed);
    scene = startScene(engine, options.scene);
    if (options.record && !scene.empty()) {
      engine.setWaitForLoads(true);  // the replay is headless, where loads finish at a fixed frame
      options.record->begin(engine, scene, seed);
      if (s.hosts) s.hosts->onDeliver = [&s](const HostMessage& m) { s.options.record->message(*s.engine, m); };
    }
  }
  if (scene.empty() || !engine.loadSceneNow(scene)) return false;
  startStage("scene");
  s.graphics->prefetchWorld(engine, *windowRenderer);
  if (!startWindowRenderer(*windowRenderer)) {
    std::fprintf(stderr, "ricochet: no renderer for the window\n");
    return false;
  }
  s.graphics->useRenderer(std::move(windowRenderer));
  engine.setScreenSize(s.graphics->renderer().size());
  startStage("renderer");

  // Vsync paces the loop where the renderer has it; otherwise wait out the display's frame ourselves.
  SDL_DisplayMode mode;
  int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(s.win->sdl()), &mode) == 0 && mode.refresh_rate > 0
                    ? mode.refresh_rate
                    : 60;
  s.frameSeconds = 1.0 / refresh;
  s.tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  s.last = SDL_GetPerformanceCounter();
  s.running = true;
  return true;
}

bool WindowSession::frame() {
  State& s = *s_;
  if (!s.running || stopRequested.load()) return s.running = false;
  Engine& engine = *s.engine;
  ScenarioPlayback* replay = s.options.replay.get();
  SDL_Event e;
  while (SDL_PollEvent(&e)) s.event(e);
  if (!s.running) return false;
  Uint64 now = SDL_GetPerformanceCounter();
  double spentBefore = static_cast<double>(now - s.last) * s.tick;
  s.last = now;
  float delta;
  s.pace = s.frameSeconds;
  if (replay) {
    int next = static_cast<int>(engine.frameCount()) + 1;
    if (next > replay->frames()) return s.running = false;
    replay->beforeFrame(engine, next, s.replayErrors);
    delta = replay->frameTime(next);
    s.pace = delta;  // the recorded pace
  } else {
    // A long stall (a dragged window, a debugger) counts as Clock::kMaxDeltaTime, as the engine would clamp it;
    // clamping here too keeps the stall out of a recording.
    delta = static_cast<float>(std::min(spentBefore, static_cast<double>(Clock::kMaxDeltaTime)));
    // What the frame will count: nothing while the app is away or on its first frame back.
    if (s.options.record) s.options.record->frame(engine.lifecycle().holdsTime() ? 0.0f : delta);
  }
  engine.frame(delta);
  if (s.options.state) s.options.state->afterFrame(engine);
  if (engine.frameCount() == 1) startStage("first-present");  // the frame's draw ends with the present
  // The game's confirmed exit asks the host to close the app; the simulated one closes the window.
  if (auto* simulated = s.hosts ? dynamic_cast<SimulatedHost*>(&s.hosts->host()) : nullptr;
      simulated && simulated->closeRequested())
    s.running = false;
  // A strip made at the first frame, or the window manager's frame once it is known, refits the window.
  s.win->keepFitted(s.stripHeight());
  s.spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * s.tick;
  return s.running;
}

void WindowSession::pace() {
  State& s = *s_;
  // Away from the player, the frames only keep the window and the host's inbox alive: the loop waits for the
  // next event (the return) for up to a quarter of a second instead of drawing at the display's rate.
  // (A phone's SDL blocks inside the poll itself until the app is back.)
  if (!s.options.replay && s.engine && s.engine->lifecycle().away()) {
    SDL_WaitEventTimeout(nullptr, 250);
    return;
  }
  if (s.spent < s.pace) SDL_Delay(static_cast<Uint32>((s.pace - s.spent) * 1000));
}

int WindowSession::finish() {
  State& s = *s_;
  s.running = false;
  if (!s.engine) return 1;
  for (const auto& problem : s.replayErrors) std::fprintf(stderr, "ricochet replay: %s\n", problem.c_str());
  int status = 0;
  if (s.options.record) {
    if (s.hosts) s.hosts->onDeliver = nullptr;
    std::string error;
    if (!s.options.record->finish(*s.engine, error)) {
      std::fprintf(stderr, "ricochet: %s\n", error.c_str());
      status = 1;
    }
  }
  s.engine.reset();
  return status;
}

int runWindowSession(const WindowSessionOptions& options) {
  WindowSession session(options);
  if (!session.start()) return 1;
  while (session.frame()) session.pace();
  return session.finish();
}

}  // namespace rc::app
