#include "publisher/ads/CleanPackageData.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"
#include "platform/ui/Text.h"

void CleanPackageData::reset() {
  if (object().name() != LogOutButton_Name) object().setName(LogOutButton_Name);
  if (rc::Text* label = object().getComponentInChildren<rc::Text>(true)) label->setText("注销账号");
}

void CleanPackageData::CleanAndroidPackageData() {
  if (rc::HostService::callCurrent("CleanPackageData")) return;
  // One entry of two lines: what failed, and the callback the host may send if the game had data to clear.
  rc::Log::info(std::string("CleanPackageData\n如果游戏内有需要因此清理的游戏数据，请回调(\"") + LogOutButton_Name +
                "\",\"CleanPackageCallBack\",\"\")");
}

RC_REGISTRATION(CleanPackageData) {
  types.component<CleanPackageData>("CleanPackageData")
      .message("CleanPackageCallBack", &CleanPackageData::CleanPackageCallBack);
}
