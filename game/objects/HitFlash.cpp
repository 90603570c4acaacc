#include "game/objects/HitFlash.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

HitFlash& HitFlash::flash(rc::SceneObject& root) {
  HitFlash* f = root.getComponent<HitFlash>();
  if (!f) f = &root.addComponent<HitFlash>();
  f->begin();
  return *f;
}

void HitFlash::begin() {
  // A restart keeps the tints remembered the first time: the sprites show the flash now, not their own.
  if (parts_.empty())
    for (rc::SpriteRenderer* s : object().getComponentsInChildren<rc::SpriteRenderer>(true))
      parts_.push_back({s, s->color});
  startedAt_ = engine().clock().time();
  strength_ = 1;
  apply();
}

void HitFlash::apply() {
  for (const Part& p : parts_) {
    rc::SpriteRenderer* s = p.sprite.get();
    if (!s) continue;
    rc::Color c = rc::Color::lerp(p.own, flashColor, strength_);
    c.a = p.own.a;
    s->color = c;
  }
}

void HitFlash::update() {
  if (parts_.empty()) return;
  const double t = duration > 0 ? (engine().clock().time() - startedAt_) / duration : 1;
  if (t >= 1) {
    strength_ = 0;
    apply();  // exactly the own tints again
    parts_.clear();
    engine().destroy(*this);
    return;
  }
  const double fall = std::clamp((t - kHold) / (1 - kHold), 0.0, 1.0);
  strength_ = static_cast<float>(1 - fall * fall);
  apply();
}

void HitFlash::onDestroy() {
  // Removed mid-flash (the level left, the stickman destroyed): no sprite keeps the flash.
  strength_ = 0;
  apply();
}
