#include "game/core/Jov_LevelComplete.h"

#include <string>

#include "game/core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "publisher/ads/QuonADManager.h"

void Jov_LevelComplete::onEnable() {
  QuonADManager::ShowADOnFinish();
  rc::Engine& e = engine();
  gameManager = e.findObjectOfType<GameManager>();
  const std::string level = e.activeSceneName();
  if (rc::SettingsStore* store = e.service<rc::SettingsStore>()) {
    store->setInt(level, 1);
    rc::Log::info(level + std::to_string(store->getInt(level)));
  } else {
    rc::Log::error("Jov_LevelComplete: no settings store; the completion of '" + level + "' is not stored");
  }
  if (rc::SceneObject* area = e.find("Shoot")) area->setActive(false);
}
