#pragma once
// ClickAD: on a pressable object; every (弹出广告的点击次数 + 1)-th pointer press on it asks the host directly for
// the method named by `_adtype` (no arguments). With 0, every press. A failed host call is dropped silently.
// The count starts at 0 with every new component, so it restarts with each scene load.
#include "platform/core/Component.h"
#include "publisher/ads/ADClass.h"

namespace rc {
class TypeRegistry;
}

class ClickAD : public rc::Component {
public:
  ADClass _adtype = ADClass::ShowADOnAnyWhere;
  int 弹出广告的点击次数 = 0;  // presses that pass without an ad between two ads

  void onPointerDown(const rc::PointerEvent& e) override;
  // Host method `_adtype` by its enumerator name, straight to the host (not through QuonADManager).
  void ShowAD();

  int clickTime() const { return ClickTime; }

private:
  int ClickTime = 0;
};
