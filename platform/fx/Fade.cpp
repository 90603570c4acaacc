/*
 * Covers the screen with a colour, changes the scene under it and uncovers again. start checks the
 * request and arms the phases; animate then raises alpha_ to 1, asks the engine for the scene, and
 * on a later call lowers alpha_ back to 0. The overlay registered in the constructor reads the
 * same phase and alpha to draw the cover.
 */
#include "platform/fx/Fade.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Graphics.h"

namespace rc {

// Float steps of 1/n rarely sum to exactly 1; a cover this close to done is done.
constexpr float kSnap = 1e-4f;

Fade::Fade(Engine& engine) : engine_(engine) {
  graphics_ = engine.service<Graphics>();
  if (graphics_)
    overlayId_ = graphics_->addOverlay(kOverlayOrder, [this](Engine&, Renderer& r) {
      if (phase_ == Phase::Idle || alpha_ <= 0) return;
      Color c = color_;
      // The cover scales the colour's own alpha, so a half-transparent colour never hides the
      // scene change fully.
      c.a *= alpha_;
      Vec2 size = r.size();
      r.fillRect({0, 0, size.x, size.y}, c);
    });
}

Fade::~Fade() {
  // The overlay callback captures this, so it must be gone before the object is.
  if (graphics_ && overlayId_) graphics_->removeOverlay(overlayId_);
}

bool Fade::start(std::string_view sceneName, Color color, float speed) {
  if (running()) return false;
  if (engine_.project().sceneIndex(sceneName) < 0) {
    Log::error("Fade: scene \"" + std::string(sceneName) + "\" is not in the build list; no transition");
    return false;
  }
  // Written as a negation so that NaN, which fails every comparison, is refused along with zero
  // and negatives.
  if (!(speed > 0) || !std::isfinite(speed)) {
    Log::error("Fade: speed must be a positive number (got " + std::to_string(speed) + "); no transition");
    return false;
  }
  scene_ = std::string(sceneName);
  color_ = color;
  speed_ = speed;
  alpha_ = 0;
  phase_ = Phase::Covering;
  return true;
}

bool Fade::request(Engine& engine, std::string_view sceneName, Color color, float speed) {
  if (Fade* fade = engine.service<Fade>()) return fade->start(sceneName, color, speed);
  Log::error("Fade: no fade service; cannot go to \"" + std::string(sceneName) + "\"");
  return false;
}

void Fade::animate(Engine& engine) {
  // Speed is alpha per second: at 2, covering takes half a second and uncovering another half.
  float step = engine.clock().deltaTime() * speed_;
  switch (phase_) {
    case Phase::Idle: return;
    case Phase::Covering:
      alpha_ += step;
      if (alpha_ >= 1 - kSnap) {
        alpha_ = 1;
        phase_ = Phase::Loading;
        ++loads_;
        engine.loadScene(scene_);
      }
      return;
    case Phase::Loading:
      // The load was applied at the end of the previous frame; the new scene is in place under the cover.
      phase_ = Phase::Uncovering;
      [[fallthrough]];
    case Phase::Uncovering:
      alpha_ -= step;
      if (alpha_ <= kSnap) {
        alpha_ = 0;
        phase_ = Phase::Idle;
      }
      return;
  }
}

}  // namespace rc
