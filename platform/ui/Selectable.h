#pragma once
// Selectable: the base of the interactive widgets (Button, Toggle, Slider). The UI routes the pointer to the
// object of the nearest Selectable above the graphic under it. A widget that is not interactable (the flag off,
// the component disabled, or its object inactive) swallows the pointer: no component of its object receives
// down, up, click or drag, and it cannot be selected for submit.
#include "platform/core/Component.h"

namespace rc {

class Selectable : public Component {
public:
  bool interactable = true;

  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  void setInteractable(bool on) { interactable = on; }
};

}  // namespace rc
