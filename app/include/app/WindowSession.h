#pragma once
// WindowSession: the game in a real SDL window until the player closes it — the desktop's `ricochet play`
// and the phone's entry point share it. It owns the window, the engine and the frame loop; the caller says
// where the assets and the settings are and which host activity the game talks to.
//
// Main thread only; one session at a time per process (SDL's video subsystem is process-wide).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rc {
class Engine;
class Host;
}  // namespace rc

namespace rc::app {

class ScenarioPlayback;
class SceneWatcher;
class SessionRecorder;
class StateReport;

struct WindowSessionOptions {
  std::string assets;        // assets folder holding project.json (already checked by the caller)
  std::string scene;         // scene to start with; "" = build index 0
  std::string settingsPath;  // settings database file; "" = the user's data folder
  // The host activity the game calls; made once the engine exists. Null or returning null: no host (every
  // call fails, as on a machine without the phone's activity).
  std::function<std::unique_ptr<Host>()> makeHost;
  bool phone = false;       // the whole screen at its own size, always, and no console strip (the phone's entry)
  bool fullscreen = false;  // desktop: start in desktop fullscreen (F11 toggles); otherwise a window fitted
                            // to the display (GameWindow.h)
  std::string command = "ricochet";  // the command's name, before its messages ("ricochet play")
  bool stopOnSignals = true;         // SIGINT and SIGTERM end the loop (exit status 0); off where the OS owns signals
  // The engine's random seed; unset: a new one each session.
  std::optional<uint64_t> seed;
  // Records what the session receives and writes it when the session ends (`play --record`).
  std::shared_ptr<SessionRecorder> record;
  // Plays a recording instead of the player's input, at its recorded pace, and ends after its last frame
  // (`replay`). It brings its own host, seed, settings and first scene; makeHost, seed and scene are unused.
  std::shared_ptr<ScenarioPlayback> replay;
  // Told about every frame, after it ran (`play --state-out`).
  std::shared_ptr<StateReport> state;
  // Reloads the active scene when its files change, between two frames (`play --watch`).
  std::shared_ptr<SceneWatcher> watch;
};

// Runs the session. Returns the program's exit status: 0 when the player (or a signal) ended it, 1 when the
// window, the renderer or the first scene could not be had (with the reason on stderr and in the log).
int runWindowSession(const WindowSessionOptions& options);

// The same session one frame at a time, for a caller that owns the loop (the browser's, which calls back once
// per display frame and must never block). runWindowSession is start(), then frame() and pace() until
// frame() says the session is over, then finish().
class WindowSession {
public:
  explicit WindowSession(WindowSessionOptions options);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Opens the window, the engine and the first scene. False (with the reason on stderr) when one could not be
  // had; the session is then over.
  bool start();
  // Takes the events that arrived and runs one engine frame. False once the session is over (the player
  // closed it, a signal, the host's close, the end of a replay).
  bool frame();
  // Waits out the rest of the frame's time (or, while the app is away, for the next event, up to a quarter of
  // a second). The desktop's loop only; the browser paces its frames itself.
  void pace();
  // Ends the session: writes the recording, shuts the engine down. The exit status.
  int finish();
  // The engine, from a successful start() to finish(); null otherwise.
  Engine* engine();

private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace rc::app
