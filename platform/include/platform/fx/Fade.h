#pragma once
// Fade: the scene transition service. One transition at a time:
//   Covering    the screen is covered by `color`, its opacity rising from 0 to 1 over 1/speed s of game time
//   Loading     fully covered; the named scene was asked for (Engine::loadScene, applied at the end of the frame)
//   Uncovering  from the next frame on, the opacity falls back to 0 over the same time, then Idle
// A request while a transition runs is ignored (returns false, changes nothing). A request naming a scene that is
// not in the build list, or with a speed that is not a positive number, is refused with a log line, so the screen
// is never left covered. The state lives in this service, so the cover survives the scene load; it stands still
// while game time is frozen.
//
// Install after the Graphics service (it draws the cover as an overlay above the UI). Main thread only.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace rc {

class Engine;
class Graphics;

class Fade : public Service {
public:
  enum class Phase { Idle, Covering, Loading, Uncovering };
  static constexpr int kOverlayOrder = 1000;  // above the UI canvases

  explicit Fade(Engine& engine);
  ~Fade() override;
  Fade(const Fade&) = delete;
  Fade& operator=(const Fade&) = delete;

  // Starts a transition to `sceneName`. True when it started; false when one is running or the request is bad.
  bool start(std::string_view sceneName, Color color = Color::black(), float speed = 1);
  // The same through the engine's Fade service; false (with a log line) when the engine has none.
  static bool request(Engine& engine, std::string_view sceneName, Color color = Color::black(), float speed = 1);

  bool running() const { return phase_ != Phase::Idle; }
  Phase phase() const { return phase_; }
  float coverAlpha() const { return alpha_; }  // 0 = clear .. 1 = fully covered
  const std::string& targetScene() const { return scene_; }
  int loadsRequested() const { return loads_; }  // scene loads asked for by this service since it was made

  void animate(Engine& engine) override;

private:
  Engine& engine_;
  Graphics* graphics_ = nullptr;
  int overlayId_ = 0;
  Phase phase_ = Phase::Idle;
  float alpha_ = 0;
  float speed_ = 1;
  Color color_ = Color::black();
  std::string scene_;
  int loads_ = 0;
};

}  // namespace rc
