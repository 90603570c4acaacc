/*
 * Counts presses on its object and calls the chosen host method when the count passes a limit.
 */
#include "publisher/ads/ClickAD.h"

#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"

void ClickAD::onPointerDown(const rc::PointerEvent&) {
  ++ClickTime;
  // With a limit of 2, presses 1 and 2 pass, press 3 asks and the count restarts.
  if (ClickTime > 弹出广告的点击次数) {
    ClickTime = 0;
    ShowAD();
  }
}

void ClickAD::ShowAD() { (void)rc::HostService::callCurrent(adClassName(_adtype)); }

RC_REGISTRATION(ClickAD) {
  types.component<ClickAD>("ClickAD")
      .enumField("_adtype", &ClickAD::_adtype, adClassNames(), "the host method a press calls, by its name")
      .field("弹出广告的点击次数", &ClickAD::弹出广告的点击次数, "presses that pass without an ad between two ads");
}
