/*
 * Shows the level list page by page on a fixed set of child buttons. pages() cuts the list into
 * runs that fit the buttons and never mix two chapters; ShowPage() picks one run, refills the
 * buttons through showButton() and hides those left over. The runs are worked out anew on each
 * call, so page is the state that a turn changes. Level positions count from 0 here, while chapter
 * ranges and labels count from 1.
 */
#include "game/menu/LevelGridPager.h"

#include <algorithm>
#include <string>

#include "game/core/Jov_LevelData.h"
#include "game/core/LevelList.h"
#include "game/menu/Jov_LevelUnlock.h"
#include "game/menu/LevelChapters.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

int LevelGridPager::perPage() const { return static_cast<int>(object().childCount()); }

int LevelGridPager::levelCount() const {
  return static_cast<int>(LevelList::scenes(const_cast<LevelGridPager*>(this)->engine()).size());
}

// With 6 buttons, 20 levels and chapters 1 to 8 and 9 to 20, the result is [0,6), [6,8), [8,14)
// and [14,20): the second page stays short so that the new chapter starts on its own page.
std::vector<LevelGridPager::Page> LevelGridPager::pages() const {
  // Without child buttons perPage() is 0 and the loop in cut would never advance; the minimum of 1
  // keeps it moving.
  const int n = std::max(1, perPage()), levels = levelCount();
  std::vector<Page> out;
  // Cut [begin, end) into pages of n, all of one chapter.
  auto cut = [&](int begin, int end, const LevelChapter* chapter) {
    for (int at = begin; at < end; at += n) out.push_back({at, std::min(end, at + n), chapter});
  };
  int next = 0;
  if (chapters)
    for (const LevelChapter& c : chapters->chapters) {
      // first is 1-based and loses one; last is inclusive and so already serves as the exclusive
      // end. A chapter 9 to 20 in a game of 12 levels becomes [8,12), and one that starts after
      // the last level is skipped.
      const int begin = std::max(next, c.first - 1), end = std::min(levels, c.last);
      if (begin >= end) continue;
      cut(begin, end, &c);
      next = end;
    }
  // Levels after the last chapter, or all of them when there are no chapters, still get pages,
  // with a null chapter.
  cut(next, levels, nullptr);
  // There is at least one page even without levels, so ShowPage() has a valid range to clamp to.
  if (out.empty()) out.push_back({0, 0, nullptr});
  return out;
}

int LevelGridPager::pageCount() const { return static_cast<int>(pages().size()); }

int LevelGridPager::pageOf(int at) const {
  const auto all = pages();
  for (size_t p = 0; p < all.size(); ++p)
    if (at >= all[p].begin && at < all[p].end) return static_cast<int>(p);
  return 0;
}

void LevelGridPager::start() {
  if (rc::Button* b = PrevPage.get()) b->onClick.connect(this, [this] { Prev(); });
  if (rc::Button* b = NextPage.get()) b->onClick.connect(this, [this] { Next(); });
  // Open where the player stands: the page of the first level not yet completed.
  const auto levels = LevelList::scenes(engine());
  rc::SettingsStore* store = engine().service<rc::SettingsStore>();
  int first = 0;
  // Counting stops at the first gap: with levels 1, 2 and 4 completed, first is 2 and the page
  // with level 3 opens.
  while (store && first < static_cast<int>(levels.size()) && store->getInt(levels[static_cast<size_t>(first)]) == 1)
    ++first;
  // With everything completed the grid opens on its first page.
  if (first >= static_cast<int>(levels.size())) first = 0;
  ShowPage(pageOf(first));
}

void LevelGridPager::onDestroy() {
  if (rc::Button* b = PrevPage.get()) b->onClick.disconnect(this);
  if (rc::Button* b = NextPage.get()) b->onClick.disconnect(this);
}

void LevelGridPager::ShowPage(int index) {
  const auto all = pages();
  page = std::clamp(index, 0, static_cast<int>(all.size()) - 1);
  const Page& shown = all[static_cast<size_t>(page)];
  for (int i = 0; i < perPage(); ++i) {
    rc::SceneObject& button = *object().child(static_cast<size_t>(i));
    const int at = shown.begin + i;
    // Also covers the empty page {0, 0}, so showButton() is not called with a position past the
    // level list.
    if (at >= shown.end) {
      button.setActive(false);
      continue;
    }
    showButton(button, at, shown);
  }
  showChapter(shown);
  if (rc::Text* t = PageText.get()) t->setText(std::to_string(page + 1) + " / " + std::to_string(all.size()));
  if (rc::Button* b = PrevPage.get()) b->object().setActive(page > 0);
  if (rc::Button* b = NextPage.get()) b->object().setActive(page + 1 < static_cast<int>(all.size()));
}

void LevelGridPager::showButton(rc::SceneObject& button, int at, const Page& shown) {
  rc::Engine& e = engine();
  const auto levels = LevelList::scenes(e);
  const std::string& scene = levels[static_cast<size_t>(at)];
  rc::SettingsStore* store = e.service<rc::SettingsStore>();
  button.setActive(true);
  // The name must be set before lock->refresh() below, which compares it with the rewarded level.
  // LevelSelection also uses it as the scene to load.
  button.setName(scene);
  std::string name;
  // The level names are ordered by build index, which need not equal the position in the level
  // list. An index out of range leaves the name empty.
  const int buildIndex = e.project().sceneIndex(scene);
  if (levelData && buildIndex >= 0 && buildIndex < static_cast<int>(levelData->bulletsc.size()))
    name = levelData->bulletsc[static_cast<size_t>(buildIndex)].name;
  if (button.childCount() > 0)
    if (rc::Text* label = button.child(0)->getComponent<rc::Text>()) label->setText(LevelList::label(at + 1, name));
  if (shown.chapter)
    if (rc::Image* tile = button.getComponent<rc::Image>()) tile->color = shown.chapter->tile;
  const int stars = store ? store->getInt(LevelList::starsKey(scene)) : 0;
  const bool done = store && store->getInt(scene) == 1;
  if (rc::SceneObject* mark = button.findChild("Stars"))
    if (rc::Text* t = mark->getComponent<rc::Text>()) {
      std::string line;
      // Two stars give "★★☆". The line is shown for a completed level and blank for others,
      // whatever star count is stored.
      for (int s = 0; s < 3; ++s) line += s < stars ? "★" : "☆";
      t->setText(done ? "✓ " + line : std::string());
    }
  if (auto* lock = button.getComponent<Jov_LevelUnlock>()) {
    lock->PreviousLevelName = at > 0 ? levels[static_cast<size_t>(at - 1)] : std::string();
    // Written on every refill, since the same button can stand for the first level on one page and
    // for a later one on the next.
    lock->firstLevel = at == 0;
    lock->refresh();
  }
}

void LevelGridPager::showChapter(const Page& shown) {
  if (rc::Text* t = ChapterTitle.get()) t->setText(shown.chapter ? shown.chapter->name : std::string());
  if (rc::Image* plate = ChapterPlate.get()) {
    plate->object().setActive(shown.chapter != nullptr);
    if (shown.chapter) plate->color = shown.chapter->sky;
  }
}

RC_REGISTRATION(LevelGridPager) {
  types.component<LevelGridPager>("LevelGridPager")
      .field("levelData", &LevelGridPager::levelData, "the level names, by build index")
      .field("chapters", &LevelGridPager::chapters, "which levels form each chapter (its pages never mix two)")
      .field("PrevPage", &LevelGridPager::PrevPage, "turns to the previous page of the grid")
      .field("NextPage", &LevelGridPager::NextPage, "turns to the next page of the grid")
      .field("PageText", &LevelGridPager::PageText, "shows \"page / pages\"")
      .field("ChapterTitle", &LevelGridPager::ChapterTitle, "shows the page's chapter name")
      .field("ChapterPlate", &LevelGridPager::ChapterPlate, "behind the buttons, takes the chapter's sky colour")
      .field("page", &LevelGridPager::page, "0-based page shown")
      .message("Next", &LevelGridPager::Next)
      .message("Prev", &LevelGridPager::Prev);
}
