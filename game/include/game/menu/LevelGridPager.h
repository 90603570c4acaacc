#pragma once
// LevelGridPager: pages the level grid through every level of the scene list, chapter by chapter. On the
// container of the level buttons (beside Jov_Levels), whose children are the buttons of one page (n of them).
// Each chapter of `chapters` takes pages of its own: its levels n to a page, the last page of a chapter shorter
// when the chapter does not fill it, so a page never shows two chapters; levels past the last chapter (or all
// of them, without `chapters`) are paged the same way as one group. Each shown button is renamed after its level
// scene (the name is what the button loads and the settings key of its completion), shows the level's number
// and name (LevelList::label, names from `levelData`), its best stars and completed mark on its "Stars" child,
// is tinted with its chapter's tile colour, and is locked until the level before it in the scene list was
// completed (Jov_LevelUnlock). Buttons past the page's last level are hidden. ChapterTitle shows the page's
// chapter name and ChapterPlate (behind the buttons) takes its sky colour. PrevPage / NextPage turn the page;
// PageText shows "p / pages". It opens on the page of the first level not yet completed. Works for however many
// Level scenes the scene list holds.
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class Button;
class Image;
class Text;
}  // namespace rc
class Jov_LevelData;
class LevelChapters;
struct LevelChapter;

class LevelGridPager : public rc::Component {
public:
  rc::Asset<Jov_LevelData> levelData;  // the level names, by build index
  rc::Asset<LevelChapters> chapters;   // which levels form each chapter; none: one group
  rc::Ref<rc::Button> PrevPage;
  rc::Ref<rc::Button> NextPage;
  rc::Ref<rc::Text> PageText;
  rc::Ref<rc::Text> ChapterTitle;   // the chapter's name over the page
  rc::Ref<rc::Image> ChapterPlate;  // behind the buttons, in the chapter's sky
  int page = 0;                     // 0-based page shown

  void start() override;
  void onDestroy() override;

  void ShowPage(int index);  // clamps to the pages there are
  void Next() { ShowPage(page + 1); }
  void Prev() { ShowPage(page - 1); }
  int pageCount() const;

  // One page: the 0-based places [begin, end) in the scene list's levels, and its chapter (null: none).
  struct Page {
    int begin = 0;
    int end = 0;
    const LevelChapter* chapter = nullptr;
  };
  std::vector<Page> pages() const;
  // The page that shows the 0-based level place `at` (0 when none does).
  int pageOf(int at) const;

private:
  int perPage() const;
  int levelCount() const;
  void showButton(rc::SceneObject& button, int at, const Page& shown);
  void showChapter(const Page& shown);
};
