#pragma once
// Jov_ButtonScript: on each level button. Raises the class-wide `buttonDown` / `buttonUp` with the button's
// object name as sender (the arguments are empty) when the pointer goes down / up on it. While disabled (a
// locked level) it receives no pointer events and raises nothing. Nothing acts on `buttonUp`.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"

class Jov_ButtonScript : public rc::Component {
public:
  // (sender: the button's object name, args: empty)
  using ButtonEvent = rc::Signal<const std::string&, const std::string&>;
  static ButtonEvent buttonDown;
  static ButtonEvent buttonUp;

  void onPointerDown(const rc::PointerEvent& e) override;
  void onPointerUp(const rc::PointerEvent& e) override;
  // Keyboard or controller confirm: logs the selected object's name.
  void onSubmit() override;
};
