/*
 * Passes presses and releases on its object to two static events shared by all instances. The
 * object's name goes along as the sender, and listeners tell the buttons apart by it.
 */
#include "game/menu/Jov_ButtonScript.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

Jov_ButtonScript::ButtonEvent Jov_ButtonScript::buttonDown;
Jov_ButtonScript::ButtonEvent Jov_ButtonScript::buttonUp;

void Jov_ButtonScript::onPointerDown(const rc::PointerEvent&) {
  if (!buttonDown.empty()) buttonDown.emit(name(), "");
}

void Jov_ButtonScript::onPointerUp(const rc::PointerEvent&) {
  if (!buttonUp.empty()) buttonUp.emit(name(), "");
}

void Jov_ButtonScript::onSubmit() { rc::Log::info(name()); }

RC_REGISTRATION(Jov_ButtonScript) { types.component<Jov_ButtonScript>("Jov_ButtonScript"); }
