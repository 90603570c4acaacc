#pragma once
// A service plugs an engine subsystem (physics, rendering, audio, the host inbox, the settings store, the fade)
// into the one frame of Engine::frame(). Every hook is optional and runs on the main thread at its place in the
// frame order documented in EngineFrame.cpp (Engine::frame). The engine owns its services and destroys them in reverse order of
// addition, after every scene object is gone.
namespace rc {

class Engine;

class Service {
public:
  virtual ~Service() = default;

  // After input is read, before any component runs: deliver what arrived from outside (host answers).
  virtual void deliverInbound(Engine&) {}
  // Inside each fixed step, after every fixedUpdate: advance the simulation by `step` game seconds and
  // dispatch what happened in it. Structural changes made by handlers are safe here.
  virtual void fixedStep(Engine&, float /*step*/) {}
  // After every lateUpdate: tweens, the fade, particles and other time-driven presentation.
  virtual void animate(Engine&) {}
  // Draw the frame (a window, a screenshot or nothing).
  virtual void draw(Engine&) {}
  // The very end of the frame, after destroys and a scene load: persist what changed.
  virtual void endFrame(Engine&) {}
  // A scene finished loading (after the awake/onEnable of its objects).
  virtual void sceneLoaded(Engine&) {}
  // The app left the player's sight (background, minimised, unfocused) / came back (AppLifecycle.h): heard in
  // the frame's step 1, before game code hears it. A phone may end an app in the background without a word,
  // so what must survive that is written here.
  virtual void appSuspended(Engine&) {}
  virtual void appResumed(Engine&) {}
};

}  // namespace rc
