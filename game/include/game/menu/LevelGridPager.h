#pragma once
// LevelGridPager: pages the level grid through every level of the scene list. On the container of the level
// buttons (beside Jov_Levels), whose children are the buttons of one page. Page p shows the levels
// p·n+1 .. p·n+n (n = the number of buttons): each shown button is renamed after its level scene (the name is
// what the button loads and the settings key of its completion), shows the level's number and name
// (LevelList::label, names from `levelData`), its best stars and completed mark on its "Stars" child, and is
// locked until the level before it in the scene list was completed (Jov_LevelUnlock). Buttons past the last
// level are hidden. PrevPage / NextPage turn the page; PageText shows "p / pages". It opens on the page of the
// first level not yet completed. Works for however many Level scenes the scene list holds.
#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class Button;
class Text;
}
class Jov_LevelData;

class LevelGridPager : public rc::Component {
public:
  rc::Asset<Jov_LevelData> levelData;  // the level names, by build index
  rc::Ref<rc::Button> PrevPage;
  rc::Ref<rc::Button> NextPage;
  rc::Ref<rc::Text> PageText;
  int page = 0;  // 0-based page shown

  void start() override;
  void onDestroy() override;

  void ShowPage(int index);  // clamps to the pages there are
  void Next() { ShowPage(page + 1); }
  void Prev() { ShowPage(page - 1); }
  int pageCount() const;

private:
  int perPage() const;
};
