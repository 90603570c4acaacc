#include "game/menu/LevelGridPager.h"

#include <algorithm>
#include <string>

#include "game/core/Jov_LevelData.h"
#include "game/core/LevelList.h"
#include "game/menu/Jov_LevelUnlock.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

int LevelGridPager::perPage() const { return static_cast<int>(object().childCount()); }

int LevelGridPager::pageCount() const {
  const int n = perPage();
  const int levels = static_cast<int>(LevelList::scenes(const_cast<LevelGridPager*>(this)->engine()).size());
  return n <= 0 ? 1 : std::max(1, (levels + n - 1) / n);
}

void LevelGridPager::start() {
  if (rc::Button* b = PrevPage.get()) b->onClick.connect(this, [this] { Prev(); });
  if (rc::Button* b = NextPage.get()) b->onClick.connect(this, [this] { Next(); });
  // Open where the player stands: the page of the first level not yet completed.
  const auto levels = LevelList::scenes(engine());
  rc::SettingsStore* store = engine().service<rc::SettingsStore>();
  int first = 0;
  while (store && first < static_cast<int>(levels.size()) && store->getInt(levels[static_cast<size_t>(first)]) == 1)
    ++first;
  if (first >= static_cast<int>(levels.size())) first = 0;
  ShowPage(perPage() > 0 ? first / perPage() : 0);
}

void LevelGridPager::onDestroy() {
  if (rc::Button* b = PrevPage.get()) b->onClick.disconnect(this);
  if (rc::Button* b = NextPage.get()) b->onClick.disconnect(this);
}

void LevelGridPager::ShowPage(int index) {
  rc::Engine& e = engine();
  const auto levels = LevelList::scenes(e);
  const int n = perPage();
  page = std::clamp(index, 0, pageCount() - 1);
  rc::SettingsStore* store = e.service<rc::SettingsStore>();
  for (int i = 0; i < n; ++i) {
    rc::SceneObject& button = *object().child(static_cast<size_t>(i));
    const int at = page * n + i;
    if (at >= static_cast<int>(levels.size())) {
      button.setActive(false);
      continue;
    }
    const std::string& scene = levels[static_cast<size_t>(at)];
    button.setActive(true);
    button.setName(scene);
    std::string name;
    const int buildIndex = e.project().sceneIndex(scene);
    if (levelData && buildIndex >= 0 && buildIndex < static_cast<int>(levelData->bulletsc.size()))
      name = levelData->bulletsc[static_cast<size_t>(buildIndex)].name;
    if (button.childCount() > 0)
      if (rc::Text* label = button.child(0)->getComponent<rc::Text>()) label->setText(LevelList::label(at + 1, name));
    const int stars = store ? store->getInt(LevelList::starsKey(scene)) : 0;
    const bool done = store && store->getInt(scene) == 1;
    if (rc::SceneObject* mark = button.findChild("Stars"))
      if (rc::Text* t = mark->getComponent<rc::Text>()) {
        std::string line;
        for (int s = 0; s < 3; ++s) line += s < stars ? "★" : "☆";
        t->setText(done ? "✓ " + line : std::string());
      }
    if (auto* lock = button.getComponent<Jov_LevelUnlock>()) {
      lock->PreviousLevelName = at > 0 ? levels[static_cast<size_t>(at - 1)] : std::string();
      lock->firstLevel = at == 0;
      lock->refresh();
    }
  }
  if (rc::Text* t = PageText.get()) t->setText(std::to_string(page + 1) + " / " + std::to_string(pageCount()));
  if (rc::Button* b = PrevPage.get()) b->object().setActive(page > 0);
  if (rc::Button* b = NextPage.get()) b->object().setActive(page + 1 < pageCount());
}

RC_REGISTRATION(LevelGridPager) {
  types.component<LevelGridPager>("LevelGridPager")
      .field("levelData", &LevelGridPager::levelData, "the level names, by build index")
      .field("PrevPage", &LevelGridPager::PrevPage, "turns to the previous page of the grid")
      .field("NextPage", &LevelGridPager::NextPage, "turns to the next page of the grid")
      .field("PageText", &LevelGridPager::PageText, "shows \"page / pages\"")
      .field("page", &LevelGridPager::page, "0-based page shown")
      .message("Next", &LevelGridPager::Next)
      .message("Prev", &LevelGridPager::Prev);
}
