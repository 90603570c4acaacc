/*
 * Counts presses until they exceed the limit: with 2, the third press asks.
 */
#include "publisher/ads/ClickAD.h"

#include "platform/host/HostService.h"

void ClickAD::onPointerDown(const rc::PointerEvent&) {
  ++ClickTime;
  if (ClickTime > 弹出广告的点击次数) {
    ClickTime = 0;
    ShowAD();
  }
}

void ClickAD::ShowAD() { (void)rc::HostService::callCurrent(adClassName(_adtype)); }
