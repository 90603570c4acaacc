#pragma once
// AdManager: an ad hook kept for scenes that reference it; asking it for an ad does nothing.
#include "platform/core/Component.h"

class AdManager : public rc::Component {
public:
  void ShowAD() {}
};
