#pragma once
// OV_ClickAD: presses on its object do nothing; it only offers a static host call by name.
#include <string>

#include "platform/core/Component.h"

class OV_ClickAD : public rc::Component {
public:
  // Host method `ADName`, no arguments. A failure logs "接口：<ADName>没有实现。".
  static void ShowAD(const std::string& ADName);
};
