#include "game/core/Jov_HUD.h"

#include "game/core/GameManager.h"
#include "game/core/ShootArea.h"
#include "game/core/SwipeCutter.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "publisher/ads/QuonADManager.h"

void Jov_HUD::onEnable() { gameManager = engine().findObjectOfType<GameManager>(); }

bool Jov_HUD::endsCut() {
  // The cutter (CutMouse) runs in the default order, before this component: it has seen the whole press.
  const SwipeCutter* cutter = engine().findObjectOfType<SwipeCutter>();
  return cutter && cutter->cutThisPress();
}

void Jov_HUD::update() {
  GameManager* gm = gameManager.get();
  const rc::Input& in = engine().input();
  // A press made while game time is frozen belongs to the panel that froze it (the pause panel, a tip's
  // "好的"): the shot it would ask for would fire as soon as play resumes, spending a shot the player never
  // aimed, and its drag would turn the gun under the panel. So does the press that resumes play, which began
  // while frozen.
  const bool frozen = engine().clock().timeScale() == 0;
  if (in.pointerPressed()) pressedFrozen_ = frozen;
  // A tap that went down and up within one frame (a quick finger, a slow frame) was held all the same: it aims
  // where it touched, rather than letting the release fire at the aim of the tap before.
  if ((in.pointerHeld() || in.pointerPressed()) && gm && !frozen && !pressedFrozen_)
    shootarea::aimPoint(engine(), in.pointerPosition(), gm->CursorPos);
  if (in.pointerReleased()) {
    // Wherever the finger lifts — shoot area, a button, elsewhere — it asks for a shot and for the ad; but a
    // swipe that cut a chain was a cut, and its release fires nothing.
    if (gm && !frozen && !pressedFrozen_ && !endsCut()) gm->ShootLaser = true;
    QuonADManager::ShowADOnPlay();
    pressedFrozen_ = false;
  }
}

RC_REGISTRATION(Jov_HUD) {
  types.component<Jov_HUD>("Jov_HUD")
      .field("gameManager", &Jov_HUD::gameManager, "found by type each time the component is enabled")
      .order(Jov_HUD::kExecutionOrder);  // after the gun: why in Jov_HUD.h
}
