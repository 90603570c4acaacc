/*
 * Records a win when the completion panel is enabled, then rates it in stars. onEnable must find
 * the GameManager before it calls rate, which reads the shot counts from it. Completion is stored
 * before the rating, so a level without a GameManager still counts as completed, only without
 * stars or a message.
 */
#include "game/core/Jov_LevelComplete.h"

#include <string>

#include "game/core/GameManager.h"
#include "game/core/LevelList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "publisher/ads/QuonADManager.h"

void Jov_LevelComplete::rate() {
  GameManager* gm = gameManager.get();
  if (!gm) return;
  rc::Engine& e = engine();
  stars = LevelList::starsFor(gm->shotsFired, gm->shotBudget, gm->par);
  // Images fill from the left: with stars at 2, indexes 0 and 1 show the earned sprite and index 2
  // the empty one. Unset images are skipped.
  for (size_t i = 0; i < StarImages.size(); ++i)
    if (rc::Image* star = StarImages[i].get()) star->sprite = static_cast<int>(i) < stars ? "$Star" : "$StarEmpty";
  if (rc::Text* message = MessageText.get())
    message->setText("用了 " + std::to_string(gm->shotsFired) + " 发子弹，共 " + std::to_string(gm->shotBudget) +
                     " 发");
  if (rc::SettingsStore* store = e.service<rc::SettingsStore>()) {
    const std::string key = LevelList::starsKey(e.activeSceneName());
    // Only a better rating is written, so a replay never lowers it: a stored 2 stays after a win
    // with 1 and becomes 3 after a win with 3.
    if (store->getInt(key) < stars) store->setInt(key, stars);
  }
}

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
  rate();
}

RC_REGISTRATION(Jov_LevelComplete) {
  types.component<Jov_LevelComplete>("Jov_LevelComplete")
      .field("gameManager", &Jov_LevelComplete::gameManager, "found by type when the panel is shown")
      .field("StarImages", &Jov_LevelComplete::StarImages,
             "the three stars, left to right: \"$Star\" earned, \"$StarEmpty\" not")
      .field("MessageText", &Jov_LevelComplete::MessageText, "says how many shots the win took")
      .field("stars", &Jov_LevelComplete::stars, "the rating of this win, 1..3 (0 until shown)");
}
