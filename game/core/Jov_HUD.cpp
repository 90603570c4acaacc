#include "game/core/Jov_HUD.h"

#include "game/core/GameManager.h"
#include "game/core/ShootArea.h"
#include "platform/core/Engine.h"
#include "publisher/ads/QuonADManager.h"

void Jov_HUD::onEnable() { gameManager = engine().findObjectOfType<GameManager>(); }

void Jov_HUD::update() {
  GameManager* gm = gameManager.get();
  const rc::Input& in = engine().input();
  if (in.pointerHeld() && gm) shootarea::aimPoint(engine(), in.pointerPosition(), gm->CursorPos);
  if (in.pointerReleased()) {
    // Wherever the finger lifts — shoot area, a button, elsewhere — it asks for a shot and for the ad.
    if (gm) gm->ShootLaser = true;
    QuonADManager::ShowADOnPlay();
  }
}
