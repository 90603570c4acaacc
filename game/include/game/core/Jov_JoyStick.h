#pragma once
// Jov_JoyStick: an on-screen stick. On the UI object that receives the drags (normally the base image's).
// Every drag puts the knob under the finger (not clamped to the base) and records the offset in units of half
// the base's size; a press does nothing. Nothing else reads the values.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class Image;
}

class Jov_JoyStick : public rc::Component {
public:
  rc::Ref<rc::Image> bgimage;        // the stick's base
  rc::Ref<rc::Image> joystickimage;  // the knob
  rc::Vec3 inputvector3{0, 0, 0};    // last drag offset from the base's pivot, in half base sizes
  rc::Vec3 Cursorpos{0, 0, 0};       // the knob's last position: its rectangle's centre in screen pixels

  void onDrag(const rc::PointerEvent& event) override;
};
