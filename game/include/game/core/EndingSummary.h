#pragma once
// EndingSummary: on the ending panel, the one shown after the last level's win. Each time the panel is shown
// it reads the settings store and says what is true: "全部通关！" only when every level of the scene list is
// completed, and in any case how many levels are completed and how many stars are won of the total (three a
// level, LevelList::starsKey).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class Text;
}

class EndingSummary : public rc::Component {
public:
  rc::Ref<rc::Text> TitleText;    // the ribbon's title
  rc::Ref<rc::Text> MessageText;  // the levels and stars line

  static constexpr const char* kAllDone = "全部通关！";
  static constexpr const char* kLastDone = "最后一关通过！";

  // The texts for `done` of `total` levels completed and `stars` won (of 3 × total).
  static std::string title(int done, int total);
  static std::string message(int done, int total, int stars);

  void onEnable() override;
};
