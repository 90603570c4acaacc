#pragma once
// HitFlash: the bright flash of a stickman that has just been killed. Visual only: it changes nothing but
// the tint of sprites, and puts every tint back as it was.
//
// HitFlash::flash(root) — EnemyCharacter calls it on either death path — adds the component to the
// stickman's root object (or restarts the one already there): every SpriteRenderer of the root and its
// descendants is tinted `flashColor` at once, held for the first kHold of `duration`, then eased back to its
// own tint (the kind's look), which it has exactly again when the flash ends; the component then removes
// itself. Game time: a frozen game holds the flash. Main thread only.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class SpriteRenderer;
}

class HitFlash : public rc::Component {
public:
  float duration = 0.15f;            // seconds of game time, flash to own tint
  rc::Color flashColor{1, 1, 1, 1};  // the flash's tint (alpha kept from each sprite's own tint)

  static constexpr float kHold = 0.4f;  // fraction of the duration held at the full flash

  // Starts (or restarts) the flash on `root` and its descendants. Allowed inside a frame.
  static HitFlash& flash(rc::SceneObject& root);

  bool flashing() const { return !parts_.empty(); }
  // How much of the flash colour the sprites show now: 1 at the start, 0 once it ended.
  float strength() const { return strength_; }

  void update() override;
  void onDestroy() override;

private:
  struct Part {
    rc::Ref<rc::SpriteRenderer> sprite;
    rc::Color own;  // the tint it had before the flash
  };
  void begin();
  void apply();
  std::vector<Part> parts_;
  double startedAt_ = 0;
  float strength_ = 0;
};
