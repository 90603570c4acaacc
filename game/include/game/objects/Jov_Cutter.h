#pragma once
// Jov_Cutter: a blade. On an object with a Body and a solid collider. A plain stickman ("Stickman" in the other
// collider's object name) it collides with is cut: StickManCount drops by one, the stickman's object is
// destroyed, `bloodeffect` is copied at the blade (and stays), StickmanhitSound plays. The level's own
// per-frame check decides the win. While `Charge` is set (by the scene: nothing in the game sets it), the
// force forcedirection × force pushes the blade every frame.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace rc {
class Body;
}
class GameManager;
class SoundController;

class Jov_Cutter : public rc::Component {
public:
  bool Charge = false;                    // push while set; cleared at start
  rc::Vec3 forcedirection{0, 0, 0};       // only x and y are used
  float force = 0;                        // the force applied is forcedirection × force
  rc::Template bloodeffect;               // copied at the blade on each kill; never removed by the blade
  rc::Ref<SoundController> soundcontrol;  // found by type at start
  rc::Ref<GameManager> gameManager;       // found by type at start

  void start() override;
  void update() override;
  void onCollisionEnter(const rc::Contact& contact) override;

private:
  rc::Ref<rc::Body> body_;
};
