// The game in a real window, mouse or finger as the pointer, at the display's rate.
#include "app/WindowSession.h"
#include "app/ErrorOutput.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "app/GameWindow.h"
#include "app/ProgramSetup.h"
#include "app/ScenarioRunner.h"
#include "app/SceneWatcher.h"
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

namespace {

// One session's life in the steps of a frame loop: init (the window, the engine, the renderer and the first
// scene, in the order that lets the slow parts overlap), then event and frame while it runs, then cleanup.
// Each step runs on the main thread; frame() only after init() succeeded.
// The session's parts and steps; WindowSession (the header's) is its face.
class SessionParts {
public:
  explicit SessionParts(const WindowSessionOptions& options)
      : options_(options), record_(options.record.get()), replay_(options.replay.get()) {}

  // Everything up to the first frame; false (with the reason on stderr) when a part could not be had.
  bool init();
  bool running() const { return running_ && !stopRequested.load(); }
  // Away from the player, the frames only keep the window and the host's inbox alive: the loop waits for the
  // next event (the return) for up to a quarter of a second instead of drawing at the display's rate. (A
  // phone's SDL blocks inside the poll itself until the app is back.)
  void waitWhileAway() {
    if (!replay_ && engine_->lifecycle().away()) SDL_WaitEventTimeout(nullptr, 250);
  }
  // Every event waiting, each to the window, the life cycle, the console strip or the game.
  void events();
  // One frame; a replay's last frame ends the session.
  void frame();
  // The rest of the frame's time at the display's (or the recording's) pace, then, while the app is away, the
  // wait for the next event.
  void pace();
  Engine* engine() { return engine_.get(); }
  // The session's exit status: the replay's problems printed, the recording written, the engine gone.
  int cleanup();

private:
  bool openEngine();
  void attachHost();
  bool openWindow();
  bool startFirstScene();
  bool startDrawing();
  void measurePace();

  void event(const SDL_Event& e);
  void pointer(const char* kind, int x, int y);
  bool toStrip(const char* kind, Vec2 out);
  void keyDown(const SDL_KeyboardEvent& key);
  void keyUp(const SDL_KeyboardEvent& key);

  bool nextDelta(double spentBefore, float& delta, double& pace);
  void afterFrame();

  // The strip below the game (the desktop host's console), in window units; a phone has none.
  int stripHeight() const {
    return graphics_ && graphics_->strip() && !options_.phone ? static_cast<int>(graphics_->strip()->stripHeight()) : 0;
  }

  const WindowSessionOptions& options_;
  SessionRecorder* record_;
  ScenarioPlayback* replay_;
  // Declared in the order that lets each part outlive what uses it: the window outlives the engine drawing
  // on it, and a renderer not yet handed to the engine goes first.
  std::optional<SdlVideo> video_;
  std::unique_ptr<GameWindow> win_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Renderer> windowRenderer_;
  Graphics* graphics_ = nullptr;
  HostService* hosts_ = nullptr;

  double frameSeconds_ = 1.0 / 60;
  double tick_ = 0;
  Uint64 last_ = 0;
  std::vector<std::string> held_, replayErrors_;
  // The strip below the game (the desktop host's console) takes the presses that start on it, up to their
  // release; the game never sees them, so a click on the console is not a shot.
  bool stripPress_ = false;
  bool running_ = true;
  Uint64 frameStart_ = 0;  // the counter when the last frame began
  double framePace_ = 0;   // the seconds that frame may take
};

bool SessionParts::init() {
  startStage("session");
  if (options_.stopOnSignals) {
    // The program owns SIGINT/SIGTERM: both end the loop and the program exits cleanly with status 0.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
  }
  if (!openEngine()) return false;
  startStage("engine");
  attachHost();
  if (!openWindow()) return false;
  if (!startFirstScene()) return false;
  startStage("scene");
  if (!startDrawing()) return false;
  startStage("renderer");
  measurePace();
  return true;
}

bool SessionParts::openEngine() {
  video_.emplace();
  if (!video_->ok) {
    printError(options_.command, Error(std::string("no display to open a window on: ") + SDL_GetError()));
    return false;
  }
  // SDL falls back to a driver that shows nothing when the display it was given does not answer: a window nobody
  // can see is refused, unless that driver was asked for.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      !std::getenv("SDL_VIDEODRIVER") && driver &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    printError(options_.command, Error(std::string("no display to open a window on (the display named by DISPLAY or "
                                                   "WAYLAND_DISPLAY does not answer; SDL fell back to its '") +
                                       driver + "' driver)"));
    return false;
  }
  try {
    PlatformOptions platform;
    platform.window = true;
    platform.audio = true;
    platform.settingsPath = options_.settingsPath;
    engine_ = makeEngine(options_.assets, false, {1280, 720}, platform);
  } catch (const LoadError& e) {
    printError("ricochet", e.error());
    return false;
  } catch (const std::exception& e) {
    printError("ricochet", Error(e.what()));
    return false;
  }
  graphics_ = engine_->service<Graphics>();
  hosts_ = engine_->service<HostService>();
  return true;
}

void SessionParts::attachHost() {
  if (options_.replay || !hosts_ || !options_.makeHost) return;
  if (std::unique_ptr<Host> host = options_.makeHost()) hosts_->setHost(std::move(host));
  // The desktop host's console strip is made now rather than at the first frame, so that the window has
  // room for it from the start and the first frame is drawn at the game's full size (drawn smaller, every
  // sprite of it was rasterised again at the second frame).
  if (auto* simulated = dynamic_cast<SimulatedHost*>(&hosts_->host())) simulated->openConsole(*engine_);
}

bool SessionParts::openWindow() {
  // A phone's window is its whole screen (SDL's Android backend sizes it); touches arrive as the left mouse
  // button, which SDL synthesises from the first finger.
  const std::string rendererChoice = chooseWindowRenderer();
  if (!rendererChoice.empty()) Log::info(rendererChoice);
  Result<std::unique_ptr<GameWindow>> window = GameWindow::open(options_.phone, options_.fullscreen, stripHeight());
  if (!window) {
    printError("ricochet", Error(window.error()).under("no window"));
    return false;
  }
  win_ = std::move(*window);
  startStage("window");
  // The renderer in two steps: its SDL part (a GL context where there is a GL driver: the slowest part of the
  // start on a virtual display) is made while worker threads rasterise the sprites the scene's world shows.
  windowRenderer_ = prepareWindowRenderer(win_->sdl(), renderAssetsFor(*engine_));
  if (!graphics_ || !windowRenderer_) {
    printError("ricochet", Error("no renderer for the window"));
    return false;
  }
  return true;
}

bool SessionParts::startFirstScene() {
  std::string scene;
  if (replay_) {
    replay_->prepare(*engine_);
    engine_->setWaitForLoads(true);  // as the recording did
    Result<std::string> start = replay_->startScene(*engine_);
    if (start) scene = *start;
    else printError("ricochet", start.error());
  } else {
    uint64_t seed = options_.seed ? *options_.seed : std::random_device{}();
    engine_->random().seed(seed);
    scene = startScene(*engine_, options_.scene);
    if (record_ && !scene.empty()) {
      engine_->setWaitForLoads(true);  // the replay is headless, where loads finish at a fixed frame
      record_->begin(*engine_, scene, seed);
      if (hosts_) hosts_->onDeliver = [this](const HostMessage& m) { record_->message(*engine_, m); };
    }
  }
  return !scene.empty() && engine_->loadSceneNow(scene);
}

bool SessionParts::startDrawing() {
  graphics_->prefetchWorld(*engine_, *windowRenderer_);
  if (!startWindowRenderer(*windowRenderer_)) {
    printError("ricochet", Error("no renderer for the window"));
    return false;
  }
  graphics_->useRenderer(std::move(windowRenderer_));
  engine_->setScreenSize(graphics_->renderer().size());
  return true;
}

void SessionParts::measurePace() {
  // Vsync paces the loop where the renderer has it; otherwise wait out the display's frame ourselves.
  SDL_DisplayMode mode;
  int refresh = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(win_->sdl()), &mode) == 0 && mode.refresh_rate > 0
                    ? mode.refresh_rate
                    : 60;
  frameSeconds_ = 1.0 / refresh;
  tick_ = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  last_ = SDL_GetPerformanceCounter();
}

void SessionParts::events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) event(e);
}

void SessionParts::event(const SDL_Event& e) {
  if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
    running_ = false;
    return;
  }
  // The window's own key, never the game's: F11 switches the desktop's fullscreen.
  if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F11) {
    if (e.type == SDL_KEYDOWN && !e.key.repeat) win_->toggleFullscreen();
    return;
  }
  if (replay_) return;  // a replay's input and timing are the recording's; the window only watches
  feedLifecycle(e, engine_->lifecycle());
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) pointer("down", e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) pointer("up", e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION: pointer("move", e.motion.x, e.motion.y); break;
    case SDL_KEYDOWN: keyDown(e.key); break;
    case SDL_KEYUP: keyUp(e.key); break;
    default: break;
  }
}

void SessionParts::pointer(const char* kind, int x, int y) {
  Renderer& renderer = graphics_->renderer();
  Vec2 out = win_->toOutput(x, y);
  if (toStrip(kind, out)) return;
  Vec2 at = toScreen(renderer, out);
  Input& input = engine_->input();
  if (kind[0] == 'd') input.pointerDown(at);
  else if (kind[0] == 'u') input.pointerUp(at);
  else input.pointerMove(at);
  if (record_) record_->pointer(*engine_, kind, at);
}

// True when the console strip takes the pointer: a press that starts on it, and what follows up to its release.
bool SessionParts::toStrip(const char* kind, Vec2 out) {
  ScreenStrip* strip = graphics_->strip();
  Rect area = graphics_->renderer().stripArea();
  if (!strip || !(stripPress_ || (kind[0] == 'd' && inside(area, out)))) return false;
  Vec2 at{out.x - area.x, area.h - (out.y - area.y)}, size{area.w, area.h};
  if (kind[0] == 'd') {
    stripPress_ = true;
    strip->pointerDown(at, size);
  } else if (kind[0] == 'u') {
    stripPress_ = false;
    strip->pointerUp(at, size);
  }
  return true;
}

void SessionParts::keyDown(const SDL_KeyboardEvent& e) {
  if (e.repeat) return;
  std::string key = SDL_GetKeyName(e.keysym.sym);
  engine_->input().keyDown(key);
  if (std::find(held_.begin(), held_.end(), key) == held_.end()) held_.push_back(key);
  // Each change is recorded as it comes: a tap that goes down and up between two frames is a press the game
  // sees, and a per-frame look at the held keys would miss it.
  if (record_) record_->keys(*engine_, held_);
}

void SessionParts::keyUp(const SDL_KeyboardEvent& e) {
  std::string key = SDL_GetKeyName(e.keysym.sym);
  engine_->input().keyUp(key);
  held_.erase(std::remove(held_.begin(), held_.end(), key), held_.end());
  if (record_) record_->keys(*engine_, held_);
}

void SessionParts::frame() {
  if (options_.watch && options_.watch->poll(*engine_)) SceneWatcher::reload(*engine_);
  Uint64 now = SDL_GetPerformanceCounter();
  double spentBefore = static_cast<double>(now - last_) * tick_;
  last_ = now;
  float delta;
  double pace = frameSeconds_;
  if (!nextDelta(spentBefore, delta, pace)) {
    running_ = false;
    return;
  }
  engine_->frame(delta);
  afterFrame();
  frameStart_ = now;
  framePace_ = pace;
}

void SessionParts::pace() {
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) * tick_;
  if (spent < framePace_) SDL_Delay(static_cast<Uint32>((framePace_ - spent) * 1000));
  if (running()) waitWhileAway();
}

// The time the next frame counts and the pace it is drawn at, given the seconds spent since the last one; false
// when a replay has played its last frame.
bool SessionParts::nextDelta(double spentBefore, float& delta, double& pace) {
  if (replay_) {
    int next = static_cast<int>(engine_->frameCount()) + 1;
    if (next > replay_->frames()) return false;
    replay_->beforeFrame(*engine_, next, replayErrors_);
    delta = replay_->frameTime(next);
    pace = delta;  // the recorded pace
    return true;
  }
  // A long stall (a dragged window, a debugger) counts as Clock::kMaxDeltaTime, as the engine would clamp it;
  // clamping here too keeps the stall out of a recording.
  delta = static_cast<float>(std::min(spentBefore, static_cast<double>(Clock::kMaxDeltaTime)));
  // What the frame will count: nothing while the app is away or on its first frame back.
  if (record_) record_->frame(engine_->lifecycle().holdsTime() ? 0.0f : delta);
  return true;
}

void SessionParts::afterFrame() {
  if (options_.state) options_.state->afterFrame(*engine_);
  if (engine_->frameCount() == 1) startStage("first-present");  // the frame's draw ends with the present
  // The game's confirmed exit asks the host to close the app; the simulated one closes the window.
  if (auto* simulated = hosts_ ? dynamic_cast<SimulatedHost*>(&hosts_->host()) : nullptr;
      simulated && simulated->closeRequested())
    running_ = false;
  // A strip made at the first frame, or the window manager's frame once it is known, refits the window.
  win_->keepFitted(stripHeight());
}

int SessionParts::cleanup() {
  for (const auto& problem : replayErrors_) printError("ricochet replay", Error(problem));
  if (record_) {
    if (hosts_) hosts_->onDeliver = nullptr;
    if (Result<void> written = record_->finish(*engine_); !written) {
      printError("ricochet", written.error());
      return 1;
    }
  }
  engine_.reset();
  return 0;
}

}  // namespace

struct WindowSession::State {
  explicit State(WindowSessionOptions o) : options(std::move(o)), parts(options) {}
  WindowSessionOptions options;  // before the parts, which keep a reference to it
  SessionParts parts;
  bool started = false;
};

WindowSession::WindowSession(WindowSessionOptions options) : s_(std::make_unique<State>(std::move(options))) {}
WindowSession::~WindowSession() = default;

bool WindowSession::start() { return s_->started = s_->parts.init(); }

bool WindowSession::frame() {
  SessionParts& p = s_->parts;
  if (!s_->started || !p.running()) return false;
  p.events();
  if (!p.running()) return false;
  p.frame();
  return p.running();
}

void WindowSession::pace() { s_->parts.pace(); }

int WindowSession::finish() { return s_->parts.cleanup(); }

Engine* WindowSession::engine() { return s_->started ? s_->parts.engine() : nullptr; }

int runWindowSession(const WindowSessionOptions& options) {
  WindowSession session(options);
  if (!session.start()) return 1;
  while (session.frame()) session.pace();
  return session.finish();
}

}  // namespace rc::app
