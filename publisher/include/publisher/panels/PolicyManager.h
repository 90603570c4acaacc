#pragma once
// PolicyManager: the "隐私政策" service button on "Quon_PolicyManager". Each time it is shown it asks the host
// "SetPolicy"(object name, "setPolicy", TestValue); the answer setPolicy("-1") hides it, any other answer keeps it. A
// press (pointer down) asks the host for "Policy" once. Failed host calls are logged and the button stays.
// Main thread only.
#include <string>

#include "platform/core/Component.h"

class PolicyManager : public rc::Component {
public:
  static constexpr const char* kObjectName = "Quon_PolicyManager";

  std::string TestValue = "1";  // sent with the query

  // Editor set-up: ready line, name, the label "隐私政策".
  void reset() override;
  void onEnable() override;
  void onPointerDown(const rc::PointerEvent&) override { Policy(); }

  // The query with explicit arguments.
  void SetPolicy(const std::string& PolicyManagerName, const std::string& SetMethod, const std::string& testValue);
  // The press: host "Policy" with no argument.
  void Policy();
  // The host's answer (a message).
  void setPolicy(const std::string& value);
  // Host calls with three texts and with none; a failure is logged with the signature it lacked.
  static void ShowAD(const std::string& method, const std::string& GameObjectName, const std::string& Method,
                     const std::string& CallbackValue);
  static void ShowAD(const std::string& method);
};
