/*
 * Runs the privacy-policy entry, which the host can hide. Each time it is enabled, the component
 * passes the host its name, "setPolicy" and TestValue; a setPolicy message with "-1" switches the
 * object off. Policy() forwards to the host without arguments, and reset() restores the object's
 * name and label.
 */
#include "publisher/panels/PolicyManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"
#include "platform/ui/Text.h"

void PolicyManager::reset() {
  rc::Log::info("隐私政策检测器已就绪");
  if (object().name() != kObjectName) {
    rc::Log::info("隐私政策管理器名字已重置");
    object().setName(kObjectName);
  }
  if (rc::Text* label = object().getComponentInChildren<rc::Text>(true)) {
    rc::Log::info("隐私政策按钮文案已重置为“隐私政策”");
    label->setText("隐私政策");
  }
}

// "setPolicy" has to match the name registered for the message below, since the host is given it
// as the method to call.
void PolicyManager::onEnable() { SetPolicy(name(), "setPolicy", TestValue); }

void PolicyManager::SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod,
                              const std::string& testValue) {
  ShowAD("SetPolicy", PolicyManagerName, SetMethod, testValue);
}

void PolicyManager::Policy() { ShowAD("Policy"); }

void PolicyManager::setPolicy(const std::string& value) {
  // Other values are ignored: the entry stays as it is, and a hidden one is not shown again.
  if (value != "-1") return;
  rc::Log::info("隐藏" + name());
  object().setActive(false);
}

void PolicyManager::ShowAD(const std::string& method, const std::string& GameObjectName, const std::string& Method,
                           const std::string& CallbackValue) {
  if (!rc::HostService::callCurrent(method, {GameObjectName, Method, CallbackValue}))
    rc::Log::info("接口：" + method + "(String GameObjectName,String Method,String CallbackValue)没有实现");
}

void PolicyManager::ShowAD(const std::string& method) {
  if (!rc::HostService::callCurrent(method)) rc::Log::info("接口：" + method + "()没有实现");
}

RC_REGISTRATION(PolicyManager) {
  types.component<PolicyManager>("PolicyManager")
      .field("TestValue", &PolicyManager::TestValue, "sent with the query")
      .message("setPolicy", &PolicyManager::setPolicy);
}
