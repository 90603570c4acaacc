/*
 * Turns a click on this object's Button into a message. awake() binds run() to the click, run()
 * sends the operation named in method to target through the engine, and onDestroy() takes the
 * binding off again.
 */
#include "game/menu/ButtonAction.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

void ButtonAction::awake() {
  auto* button = getComponent<rc::Button>();
  if (!button) {
    rc::Log::warning("ButtonAction on '" + name() + "': no Button on this object; nothing to bind");
    return;
  }
  button->onClick.connect(this, [this] { run(); });
}

void ButtonAction::onDestroy() {
  if (auto* button = getComponent<rc::Button>()) button->onClick.disconnect(this);
}

void ButtonAction::run() {
  if (!target) {
    rc::Log::warning("ButtonAction on '" + name() + "': no target for '" + method + "'");
    return;
  }
  // Both target and method are read at click time, so a change made after awake() counts from the
  // next click.
  engine().sendMessage(*target, method);
}

RC_REGISTRATION(ButtonAction) {
  types.component<ButtonAction>("ButtonAction")
      .field("target", &ButtonAction::target, "the object whose components get the call")
      .field("method", &ButtonAction::method,
             "the operation called by name on the target when the Button of this object is clicked");
}
