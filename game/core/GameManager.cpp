/*
 * Sets a level up and then holds the state its parts share. On waking it replaces the scene's UI
 * and sound holder with copies of its templates and reads the shot budget, texts and par for the
 * active build index; on start it tints the archers and counts the enemies. During play the HUD
 * and the fire button set ShootLaser, the gun clears it, and the UI shows currentShot and, after a
 * loss, lossReason.
 */
#include "game/core/GameManager.h"

#include <string>

#include "game/core/Jov_HUD.h"
#include "game/core/Jov_InGameUI.h"
#include "game/core/Jov_LevelData.h"
#include "game/core/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Walks the tree depth first. An inactive or dying object ends the walk for its whole subtree, so
// an active archer below it keeps its colour. An object whose name doesn't match is still
// searched, because the archer may be one of its children.
void tintArchers(rc::SceneObject& o, const rc::Color& color) {
  if (!o.activeSelf() || o.pendingDestroy()) return;
  if (o.nameContains("Archer"))
    if (auto* sprite = o.getComponent<rc::SpriteRenderer>()) sprite->color = color;
  for (auto& child : o.children()) tintArchers(*child, color);
}

}  // namespace

void GameManager::awake() {
  rc::Engine& e = engine();
  // A level may carry its own UI and sound holder for editing; at run time they are always fresh copies, so
  // the new UI is the one connected to the events.
  if (auto* ui = e.findObjectOfType<Jov_InGameUI>(rc::FindScope::LoadedScenes)) e.destroy(ui->object());
  if (rc::SceneObject* t = InGameUITemplate.get()) e.copy(*t);
  if (auto* sound = e.findObjectOfType<SoundController>(rc::FindScope::LoadedScenes)) e.destroy(sound->object());
  if (rc::SceneObject* t = SoundTemplate.get()) e.copy(*t);

  placement().setPosition({0, 0, 0});

  const int index = e.activeSceneIndex();
  const std::string where = "GameManager on '" + name() + "' in scene '" + e.activeSceneName() + "'";
  // The UI and sound copies are made before this point, so a level without data still has both.
  // The early return leaves currentShot at the value set in the scene, and shotBudget, the texts
  // and par at theirs.
  if (!levelData) {
    rc::Log::error(where + ": no level data; currentShot stays " + std::to_string(currentShot));
    return;
  }
  // The build index picks the entry directly, so the entries must stand in the order of the scene
  // list. With 20 entries, indices 0 to 19 pass and 20 is refused; a negative index is refused
  // before the cast to size_t below could turn it into a huge one.
  if (index < 0 || index >= static_cast<int>(levelData->bulletsc.size())) {
    rc::Log::error(where + ": level data '" + levelData.name() + "' has no entry for build index " +
                   std::to_string(index) + "; currentShot stays " + std::to_string(currentShot));
    return;
  }
  const Jov_LevelBullets& entry = levelData->bulletsc[static_cast<size_t>(index)];
  currentShot = entry.BulletesForLevel;
  // currentShot goes down during play, while this copy keeps the starting number.
  shotBudget = currentShot;
  levelName = entry.name;
  levelHint = entry.hint;
  par = entry.par;
}

// The raisers call this just before OnGameOver, which can be raised again on later frames; keeping
// the first reason stops a later cause from replacing the text on the loss panel. The reason must
// not be null, since it is assigned to a string, and an empty one leaves the place open for the
// next caller.
void GameManager::noteLoss(const char* reason) {
  if (lossReason.empty()) lossReason = reason;
}

void GameManager::start() {
  // Every component of the scene has been created by now, so everything that tags itself is counted.
  for (rc::SceneObject* root : engine().roots(rc::FindScope::LoadedScenes)) tintArchers(*root, enemycolor);
  // Taken once, after the tags are set; an enemy that appears later is not added here.
  StickManCount = static_cast<int>(engine().findAllWithTag("Enemy").size());
}

RC_REGISTRATION(GameManager) {
  types.component<GameManager>("GameManager")
      .field("SoundTemplate", &GameManager::SoundTemplate,
             "sound holder (carries SoundController), copied when the manager wakes")
      .field("ShootLaser", &GameManager::ShootLaser,
             "fire request: set on a release (Jov_HUD), cleared by the gun when it fires")
      .field("InGameUITemplate", &GameManager::InGameUITemplate,
             "in-game UI (carries Jov_InGameUI), copied when the manager wakes")
      .field("StickManCount", &GameManager::StickManCount,
             "enemies alive: counted on the first frame, lowered by the killers")
      .field("currentShot", &GameManager::currentShot,
             "shots left: from the level data, lowered when a projectile is destroyed")
      .field("CursorPos", &GameManager::CursorPos, "aim point, world units (written by Jov_HUD, read by the gun)")
      .field("levelData", &GameManager::levelData,
             "the level data asset (\"$Name\"): the shots and par of each build index")
      .field("enemycolor", &GameManager::enemycolor, "tint of every \"Archer\" object, given on the first frame")
      .field("bullet", &GameManager::bullet, "the projectile (\"Laser\" in its name)")
      .field("BoxDestroyEffecrt", &GameManager::BoxDestroyEffecrt, "copied where a projectile removes a \"Box\"")
      .field("BloodEffect", &GameManager::BloodEffect, "copied where a ragdoll stickman dies")
      .field("gameOverbool", &GameManager::gameOverbool,
             "set only by a level author: while set, the per-frame check never wins")
      .field("gameWinBool", &GameManager::gameWinBool,
             "set only by a level author: while set, the per-frame check never loses")
      .field("shotBudget", &GameManager::shotBudget,
             "the level's budget as read from the level data (currentShot's start)")
      .field("levelName", &GameManager::levelName, "the level's title from the level data (\"\" when it has none)")
      .field("levelHint", &GameManager::levelHint, "the level's one line on its new idea (\"\" when it has none)")
      .field("par", &GameManager::par, "the fewest shots that win, from the level data (0: unknown)")
      .field("shotsFired", &GameManager::shotsFired, "shots the gun has fired in this level")
      .field("lossReason", &GameManager::lossReason,
             "why the level was lost, shown on the loss panel; set by the raisers of OnGameOver just before they raise "
             "it (the first reason stays)")
      .order(GameManager::kExecutionOrder);
}
