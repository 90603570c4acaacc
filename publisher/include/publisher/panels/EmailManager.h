#pragma once
// EmailManager: the customer-service e-mail line on "Quon_EmailManager". Each time it is shown it asks the host
// "SetEmail"(object name, "setEmail", TestValue); the host answers setEmail(value): "-1" hides the line, any
// other value is the number shown as "客服邮箱：<value>@<domain>". The domain is the project setting
// "emailDomain" (assets/project.json). The line itself cannot be pressed. A failed host call is logged and the
// line keeps TestValue's number. Main thread only.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class Text;
}

class EmailManager : public rc::Component {
public:
  static constexpr const char* kObjectName = "Quon_EmailManager";

  rc::Ref<rc::Text> EmailNum;            // the line; the first text under the element, taken by the set-up
  std::string TestValue = "1234567890";  // sent with the query, shown until the host answers

  // Editor set-up: ready line, name, pinned to the parent's top-left corner, the line's style and text.
  void reset() override;
  void onEnable() override;

  // The query with explicit arguments.
  void SetEmail(const std::string& EmailManagerName, const std::string& SetMethod, const std::string& testValue);
  // The host's answer (a message).
  void setEmail(const std::string& value);
  // Host method `method`(GameObjectName, Method, CallbackValue); a failure is logged with that signature.
  static void ShowAD(const std::string& method, const std::string& GameObjectName, const std::string& Method,
                     const std::string& CallbackValue);

  // "@" and the project's "emailDomain"; "" (with an error line) when the setting is missing or empty.
  static std::string emailSuffix();
};
