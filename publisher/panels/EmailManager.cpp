/*
 * Shows a customer-service address line and asks the host what to put in it. Each time it is
 * enabled, the component sends its own name, the method name "setEmail" and TestValue to the host;
 * setEmail is registered as a message, so the answer can come back by name. That answer either
 * replaces the part before the domain or, as "-1", hides the object. reset() prepares the
 * rectangle and the text line beforehand.
 */
#include "publisher/panels/EmailManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

// Adds the "@" itself, so the setting holds the bare domain. With no engine or an empty setting it
// returns an empty string, and the line shows only the part before the "@".
std::string EmailManager::emailSuffix() {
  rc::Engine* engine = rc::Engine::current();
  std::string domain = engine ? engine->project().setting("emailDomain") : std::string();
  if (domain.empty()) {
    rc::Log::error(
        "EmailManager: the project setting \"emailDomain\" (assets/project.json) is missing or empty; "
        "the address is shown without its domain");
    return {};
  }
  return "@" + domain;
}

void EmailManager::reset() {
  rc::Log::info("邮箱检测器已就绪");
  if (object().name() != kObjectName) {
    rc::Log::info("邮箱管理器名字已重置");
    object().setName(kObjectName);
  }
  rc::LayoutRect* rect = getComponent<rc::LayoutRect>();
  if (!rect) rect = &object().addComponent<rc::LayoutRect>();
  // Pinned to the top-left corner; the text overflows its empty rectangle.
  rect->setInsetAndSizeFromParentEdge(rc::RectEdge::Left, 5, 0);
  rect->setInsetAndSizeFromParentEdge(rc::RectEdge::Top, 5, 0);
  // A line already assigned keeps its text and style; only an unassigned one is looked up and
  // styled below.
  if (EmailNum) return;
  EmailNum = object().getComponentInChildren<rc::Text>(true);
  if (!EmailNum) {
    rc::Log::error(name() + ": EmailManager found no text under its object to show the address in");
    return;
  }
  rc::Text& line = *EmailNum;
  line.color = {0.5f, 0.5f, 0.5f, 1};
  line.setText("客服邮箱：" + TestValue + emailSuffix());
  line.bold = true;
  line.alignment = rc::TextAlign::UpperLeft;
  line.horizontalOverflow = rc::Text::HorizontalOverflow::Overflow;
  line.verticalOverflow = rc::Text::VerticalOverflow::Overflow;
  line.fontSize = 20;
  if (!line.object().getComponent<rc::Outline>()) {
    rc::Outline& outline = line.object().addComponent<rc::Outline>();
    outline.effectColor = {1, 1, 1, 1};
    outline.effectDistance = {2, 2};
  }
}

void EmailManager::onEnable() {
  SetEmail(name(), "setEmail", TestValue);
  if (rc::Button* button = getComponent<rc::Button>()) button->setEnabled(false);
}

void EmailManager::SetEmail(const std::string& EmailManagerName, const std::string& SetMethod,
                            const std::string& testValue) {
  ShowAD("SetEmail", EmailManagerName, SetMethod, testValue);
}

void EmailManager::setEmail(const std::string& value) {
  if (value == "-1") {
    rc::Log::info("隐藏" + name());
    object().setActive(false);
    return;
  }
  // value is the part before the "@"; the domain is added again because setText replaces the whole
  // line.
  if (EmailNum) EmailNum->setText("客服邮箱：" + value + emailSuffix());
}

void EmailManager::ShowAD(const std::string& method, const std::string& GameObjectName, const std::string& Method,
                          const std::string& CallbackValue) {
  // A false result is only logged; the line keeps the text it had.
  if (!rc::HostService::callCurrent(method, {GameObjectName, Method, CallbackValue}))
    rc::Log::info("接口：" + method + "(String GameObjectName,String Method,String CallbackValue)没有实现");
}

RC_REGISTRATION(EmailManager) {
  types.component<EmailManager>("EmailManager")
      .field("EmailNum", &EmailManager::EmailNum, "the line; the first text under the element, taken by the set-up")
      .field("TestValue", &EmailManager::TestValue, "sent with the query, shown until the host answers")
      .message("setEmail", &EmailManager::setEmail);
}
