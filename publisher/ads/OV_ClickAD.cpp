/*
 * Passes a host method name straight to the host and logs that name when the call fails.
 */
#include "publisher/ads/OV_ClickAD.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"

void OV_ClickAD::ShowAD(const std::string& ADName) {
  if (!rc::HostService::callCurrent(ADName)) rc::Log::info("接口：" + ADName + "没有实现。");
}

RC_REGISTRATION(OV_ClickAD) { types.component<OV_ClickAD>("OV_ClickAD"); }
