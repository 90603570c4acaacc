#pragma once
// Selectable: the base of the interactive widgets (Button, Toggle, Slider). The UI routes the pointer to the
// object of the nearest Selectable above the graphic under it. A widget that is not interactable (the flag off,
// the component disabled, or its object inactive) swallows the pointer: no component of its object receives
// down, up, click or drag, and it cannot be selected for submit.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"

namespace rc {

class Selectable : public Component {
public:
  bool interactable = true;
  // The look of the widget's own graphic (`targetGraphic`, or else the first Graphic on its object): its colour
  // is multiplied by one of these while it is idle, held down under the pointer, or not interactable.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  void setInteractable(bool on) { interactable = on; }
};

}  // namespace rc
