#pragma once
// ShowADOnFinish: asks for the finish ad each time its object is shown (every enable, the first included).
#include "platform/core/Component.h"

class ShowADOnFinish : public rc::Component {
public:
  void onEnable() override;
};
