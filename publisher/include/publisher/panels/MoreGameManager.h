#pragma once
// MoreGameManager: the "更多精彩" service button on "Quon_MoreGameManager". Each time it is shown it asks the host
// "SetMoreGame"(object name, "setMoreGame", TestValue); the answer setMoreGame("-1") hides it, any other answer keeps it. A
// press (pointer down) asks the host for "MoreGame" once. Failed host calls are logged and the button stays.
// Main thread only.
#include <string>

#include "platform/core/Component.h"

class MoreGameManager : public rc::Component {
public:
  static constexpr const char* kObjectName = "Quon_MoreGameManager";

  std::string TestValue = "1";  // sent with the query

  // Editor set-up: ready line, name, the label "更多精彩".
  void reset() override;
  void onEnable() override;
  void onPointerDown(const rc::PointerEvent&) override { MoreGame(); }

  // The query with explicit arguments.
  void SetMoreGame(const std::string& MoreGameManagerName, const std::string& SetMethod, const std::string& testValue);
  // The press: host "MoreGame" with no argument.
  void MoreGame();
  // The host's answer (a message).
  void setMoreGame(const std::string& value);
  // Host calls with three texts and with none; a failure is logged with the signature it lacked.
  static void ShowAD(const std::string& method, const std::string& GameObjectName, const std::string& Method,
                     const std::string& CallbackValue);
  static void ShowAD(const std::string& method);
};
