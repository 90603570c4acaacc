/*
 * Plays the short cue for a decided level. play() builds the object with its cover and sound
 * source, then lateUpdate() works out the opacity from the time since the start and applies it to
 * the UI image or the world sprite. A loss sounds at once in play(), while a win's sound and burst
 * wait for celebrate().
 */
#include "game/core/OutcomeMoment.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

OutcomeMoment& OutcomeMoment::play(rc::Engine& e, Kind kind, rc::Image* overlay) {
  rc::SceneObject& o = e.createObject(kind == Kind::Won ? "WinMoment" : "LossMoment");
  OutcomeMoment& m = o.addComponent<OutcomeMoment>();
  m.kind_ = kind;
  m.startedAt_ = e.clock().time();
  m.playing_ = true;
  m.overlay_ = overlay;
  if (overlay) {
    overlay->color.a = 0;
  } else {
    m.cover_ = &o.addComponent<rc::SpriteRenderer>();
    m.cover_->sprite = rc::Sprite(kind == Kind::Won ? "ScreenFlash" : "Vignette");
    m.cover_->sortingOrder = kSortingOrder;
    m.cover_->color = rc::Color{1, 1, 1, 0};
    // Stays off until lateUpdate() computes an alpha above 0, which for a win is not before
    // kWinDelay has passed.
    m.cover_->setEnabled(false);
    m.fitToView();
  }

  m.sound_ = &o.addComponent<rc::AudioSource>();
  m.sound_->clip = rc::AudioClip(kind == Kind::Won ? "Win" : "Lose");
  m.sound_->volume = kVolume;
  const rc::SettingsStore* store = e.service<rc::SettingsStore>();
  // Set before any play() call; with no settings store the sound stays audible.
  m.sound_->mute = store && store->getInt("music") == 1;
  if (kind == Kind::Lost) m.sound_->play();
  return m;
}

void OutcomeMoment::celebrate() {
  // lateUpdate() tests this flag, so the burst and sound start once although the flash lasts
  // several frames.
  celebrated_ = true;
  if (sound_) sound_->play();
  rc::Engine& e = engine();
  if (rc::SceneObject* burst = e.findTemplate(kWinBurst)) {
    const rc::Camera* cam = rc::Camera::main(e);
    const rc::Vec2 min = cam ? cam->viewMin() : rc::Vec2{};
    const rc::Vec2 size = cam ? cam->viewSize() : rc::Vec2{};
    e.copy(*burst, {min.x + size.x / 2, min.y + size.y * 0.05f, 0}, rc::Quat::identity());
  }
}

void OutcomeMoment::fitToView() {
  const rc::Camera* cam = rc::Camera::main(engine());
  // cover_ is null when a UI overlay is used, and then there is nothing to fit.
  if (!cam || !cover_) return;
  const rc::Vec2 min = cam->viewMin();
  const rc::Vec2 size = cam->viewSize();
  placement().setPosition({min.x + size.x / 2, min.y + size.y / 2, 0});
  cover_->size = size * 1.02f;  // a hair over the edges, so no seam shows at the border
}

void OutcomeMoment::lateUpdate() {
  if (!playing_) return;
  const double t = engine().clock().time() - startedAt_;
  if (kind_ == Kind::Won) {
    if (t < kWinDelay) return;
    if (!celebrated_) celebrate();
    const double f = std::clamp((t - kWinDelay) / kWinTime, 0.0, 1.0);
    // The squared falloff drops fast at first: halfway through, f = 0.5 leaves 0.55 × 0.25, about
    // 0.14.
    alpha_ = static_cast<float>(kWinAlpha * (1 - f) * (1 - f));
    // The frame that reaches f = 1 still runs on to the writes below, so the final alpha is
    // applied before the moment goes idle.
    playing_ = f < 1;
  } else if (t < kLossRise) {
    alpha_ = static_cast<float>(kLossAlpha * t / kLossRise);
  } else {
    const double f = std::clamp((t - kLossRise) / (kLossTime - kLossRise), 0.0, 1.0);
    // Falls in a straight line from 1 to the kept rest: at t = 0.5, f = 0.5 gives 0.35 + 0.65 ×
    // 0.5 = 0.675.
    alpha_ = static_cast<float>(kLossRest + (kLossAlpha - kLossRest) * (1 - f));
    playing_ = f < 1;
  }
  if (rc::Image* image = overlay_.get()) image->color.a = alpha_;
  // Refitted every frame while playing, so the cover follows a camera that moves or zooms.
  fitToView();
  if (cover_) {
    cover_->color.a = alpha_;
    cover_->setEnabled(alpha_ > 0);
  }
}
