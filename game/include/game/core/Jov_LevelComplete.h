#pragma once
// Jov_LevelComplete: on the completion panel. Each time the panel is shown it asks for the finish ad, stores
// 1 under the active scene's name in the settings store (what unlocks the next level in the menu), logs the
// scene name followed by the stored value, and switches the object named "Shoot" off. It also rates the win
// (LevelList::starsFor on the shots fired), shows the stars and keeps the best rating under
// LevelList::starsKey(scene).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class Image;
class Text;
}  // namespace rc
class GameManager;

class Jov_LevelComplete : public rc::Component {
public:
  rc::Ref<GameManager> gameManager;            // found by type when the panel is shown
  std::vector<rc::Ref<rc::Image>> StarImages;  // the three stars, left to right: "$Star" earned, "$StarEmpty" not
  rc::Ref<rc::Text> MessageText;               // says how many shots the win took
  int stars = 0;                               // the rating of this win, 1..3 (0 until shown)

  void onEnable() override;

private:
  void rate();
};
