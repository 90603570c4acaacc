/*
 * Turns a drag over the stick's base into an offset from the base's pivot and moves the knob to
 * match. The offset is stored first, so it is updated even when there is no knob; Cursorpos then
 * changes only with a knob.
 */
#include "game/core/Jov_JoyStick.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/PointerEvent.h"

void Jov_JoyStick::onDrag(const rc::PointerEvent& event) {
  rc::Image* base = bgimage.get();
  if (!base) return;
  // The drag point relative to the base's pivot, in canvas units.
  float scale = 1;
  rc::Rect rect = rc::LayoutRect::canvasRectOf(base->object(), &scale);
  // Width, height and scale are divisors below, so a zero in any of them must stop here.
  if (rect.w <= 0 || rect.h <= 0 || scale <= 0 || !rc::LayoutRect::canvasOf(base->object())) return;
  rc::Vec2 pivot{0.5f, 0.5f};
  if (auto* r = base->getComponent<rc::LayoutRect>()) pivot = r->pivot;
  const rc::Vec2 pivotAt{rect.x + pivot.x * rect.w, rect.y + pivot.y * rect.h};
  const rc::Vec2 p = event.position / scale - pivotAt;

  // Half the base's size counts as 1: on a base 200 wide, a drag 50 units right of the pivot gives
  // 0.5, and the knob's offset below turns that back into 50.
  inputvector3 = rc::Vec3{2 * (p.x / rect.w), 2 * (p.y / rect.h), 0};
  rc::Image* knob = joystickimage.get();
  if (!knob) return;
  if (auto* r = knob->getComponent<rc::LayoutRect>())
    r->anchoredPosition = rc::Vec2{inputvector3.x * rect.w / 2, inputvector3.y * rect.h / 2};
  // A screen overlay's world is its screen: the knob's position is where it is drawn.
  rc::Vec2 at = rc::LayoutRect::screenRectOf(knob->object()).center();
  Cursorpos = rc::Vec3{at.x, at.y, 0};
}

RC_REGISTRATION(Jov_JoyStick) {
  types.component<Jov_JoyStick>("Jov_JoyStick")
      .field("bgimage", &Jov_JoyStick::bgimage, "the stick's base")
      .field("joystickimage", &Jov_JoyStick::joystickimage, "the knob")
      .field("inputvector3", &Jov_JoyStick::inputvector3, "last drag offset from the base's pivot, in half base sizes")
      .field("Cursorpos", &Jov_JoyStick::Cursorpos,
             "the knob's last position: its rectangle's centre in screen pixels");
}
