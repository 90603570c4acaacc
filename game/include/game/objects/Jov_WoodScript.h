#pragma once
// Jov_WoodScript: the wooden plank. On an object with a SpriteRenderer and a solid collider.
//
// When it starts, `condition` goes back to 0 and the plank becomes the class-wide `wood_ref` (the hinged steel
// watches the plank that started last). On every collision, in this order: `Check_wood_blast` is set (for
// good); when the level holds a SteelDropScript, the block named by SteelDropScript::steelDrop_ref is asked to
// drop; and a shot ("Laser" in the other collider's object name) shows the next crack stage of BrokenSprite,
// until every stage has been shown. So any touch — a shot, a falling crate, a ragdoll — releases the steel,
// and only shots crack the wood. No sound, no effect.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

class Jov_WoodScript : public rc::Component {
public:
  std::vector<rc::Sprite> BrokenSprite;     // crack stages, index 0 first
  int condition = 0;                        // index of the next stage to show; 0 when the plank starts
  bool Check_wood_blast = false;            // set by the first contact of any kind; never cleared
  static rc::Ref<Jov_WoodScript> wood_ref;  // the plank that started most recently

  void start() override;
  void onCollisionEnter(const rc::Contact& contact) override;
};
