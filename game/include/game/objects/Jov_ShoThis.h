#pragma once
// Jov_ShoThis: a hint shown in one level only. When it is enabled, its object switches itself off unless the
// active scene's build index is `levelNo`; while shown, the first release of the primary pointer switches it off.
#include "platform/core/Component.h"

class Jov_ShoThis : public rc::Component {
public:
  int levelNo = 0;  // the build index of the scene in which the hint may show

  void onEnable() override;
  void update() override;
};
