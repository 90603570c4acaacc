/*
 * Runs the "更多精彩" entry, which the host can hide. Each time it is enabled, the component passes
 * the host its name, "setMoreGame" and TestValue; a setMoreGame message with "-1" switches the
 * object off. MoreGame() forwards to the host without arguments, and reset() restores the object's
 * name and label.
 */
#include "publisher/panels/MoreGameManager.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"
#include "platform/ui/Text.h"

void MoreGameManager::reset() {
  rc::Log::info("更多精彩检测器已就绪");
  if (object().name() != kObjectName) {
    rc::Log::info("更多精彩管理器名字已重置");
    object().setName(kObjectName);
  }
  if (rc::Text* label = object().getComponentInChildren<rc::Text>(true)) {
    rc::Log::info("更多精彩按钮文案已重置为“更多精彩”");
    label->setText("更多精彩");
  }
}

// The method name sent here must stay equal to the one registered below, or a reply by that name
// finds no handler.
void MoreGameManager::onEnable() { SetMoreGame(name(), "setMoreGame", TestValue); }

void MoreGameManager::SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod,
                                  const std::string& testValue) {
  ShowAD("SetMoreGame", MoreGameManagerName, SetMethod, testValue);
}

void MoreGameManager::MoreGame() { ShowAD("MoreGame"); }

void MoreGameManager::setMoreGame(const std::string& value) {
  // Anything but "-1" changes nothing, so this message can hide the entry but not bring it back.
  if (value != "-1") return;
  rc::Log::info("隐藏" + name());
  object().setActive(false);
}

void MoreGameManager::ShowAD(const std::string& method, const std::string& GameObjectName, const std::string& Method,
                             const std::string& CallbackValue) {
  if (!rc::HostService::callCurrent(method, {GameObjectName, Method, CallbackValue}))
    rc::Log::info("接口：" + method + "(String GameObjectName,String Method,String CallbackValue)没有实现");
}

void MoreGameManager::ShowAD(const std::string& method) {
  if (!rc::HostService::callCurrent(method)) rc::Log::info("接口：" + method + "()没有实现");
}

RC_REGISTRATION(MoreGameManager) {
  types.component<MoreGameManager>("MoreGameManager")
      .field("TestValue", &MoreGameManager::TestValue, "sent with the query")
      .message("setMoreGame", &MoreGameManager::setMoreGame);
}
