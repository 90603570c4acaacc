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
class Host;
}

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
  bool phone = false;        // the whole screen at its own size, always, and no console strip (the phone's entry)
  bool fullscreen = false;   // desktop: start in desktop fullscreen (F11 toggles); otherwise a window fitted
                             // to the display (GameWindow.h)
  bool stopOnSignals = true; // SIGINT and SIGTERM end the loop (exit status 0); off where the OS owns signals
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

}  // namespace rc::app
