#include "game/core/GameManager.h"

#include <string>

#include "game/core/Jov_InGameUI.h"
#include "game/core/Jov_LevelData.h"
#include "game/core/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteRenderer.h"

namespace {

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
  if (!levelData) {
    rc::Log::error(where + ": no level data; currentShot stays " + std::to_string(currentShot));
    return;
  }
  if (index < 0 || index >= static_cast<int>(levelData->bulletsc.size())) {
    rc::Log::error(where + ": level data '" + levelData.name() + "' has no entry for build index " +
                   std::to_string(index) + "; currentShot stays " + std::to_string(currentShot));
    return;
  }
  const Jov_LevelBullets& entry = levelData->bulletsc[static_cast<size_t>(index)];
  currentShot = entry.BulletesForLevel;
  shotBudget = currentShot;
  levelName = entry.name;
  levelHint = entry.hint;
  par = entry.par;
}

void GameManager::noteLoss(const char* reason) {
  if (lossReason.empty()) lossReason = reason;
}

void GameManager::start() {
  // Every component of the scene has been created by now, so everything that tags itself is counted.
  for (rc::SceneObject* root : engine().roots(rc::FindScope::LoadedScenes)) tintArchers(*root, enemycolor);
  StickManCount = static_cast<int>(engine().findAllWithTag("Enemy").size());
}
