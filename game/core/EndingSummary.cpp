/*
 * Fills the ending's title and message from the level list and the stored progress each time the
 * component is enabled. One pass counts levels, wins and stars, and two string builders turn the
 * counts into text.
 */
#include "game/core/EndingSummary.h"

#include <algorithm>

#include "game/core/LevelList.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

std::string EndingSummary::title(int done, int total) { return done >= total ? kAllDone : kLastDone; }

std::string EndingSummary::message(int done, int total, int stars) {
  std::string out = "已通过 " + std::to_string(done) + " / " + std::to_string(total) + " 关，获得 " +
                    std::to_string(stars) + " / " + std::to_string(3 * total) + " 颗星";
  // With 18 of 20 levels done, a second line names the 2 that are left; with all done it is
  // dropped.
  if (done < total) out += "\n还有 " + std::to_string(total - done) + " 关等你回来";
  return out;
}

void EndingSummary::onEnable() {
  rc::Engine& e = engine();
  const rc::SettingsStore* store = e.service<rc::SettingsStore>();
  int done = 0, stars = 0, total = 0;
  for (const std::string& level : LevelList::scenes(e)) {
    ++total;
    // Without a store each level still counts towards the total, so the message reads 0 of that
    // total.
    if (!store) continue;
    if (store->getInt(level) == 1) ++done;
    // Clamping each level to 0..3 keeps the sum within the 3 * total that message() prints.
    stars += std::clamp(store->getInt(LevelList::starsKey(level)), 0, 3);
  }
  if (rc::Text* t = TitleText.get()) t->setText(title(done, total));
  if (rc::Text* m = MessageText.get()) m->setText(message(done, total, stars));
}

RC_REGISTRATION(EndingSummary) {
  types.component<EndingSummary>("EndingSummary")
      .field("TitleText", &EndingSummary::TitleText, "the ribbon's title")
      .field("MessageText", &EndingSummary::MessageText, "the levels and stars line");
}
