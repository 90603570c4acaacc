/*
 * Makes a click on the Button of the same object set another object active or inactive. The
 * handler is connected in awake with this component as its key, and onDestroy disconnects it by
 * that same key.
 */
#include "platform/ui/ActivateOnClick.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace rc {

void ActivateOnClick::awake() {
  auto* button = getComponent<Button>();
  if (!button) {
    Log::warning("ActivateOnClick on '" + name() + "': no Button on this object; nothing to bind");
    return;
  }
  button->onClick.connect(this, [this] {
    // Both fields are read at click time, so a later change to either applies without connecting
    // again.
    if (target) target->setActive(active);
  });
}

void ActivateOnClick::onDestroy() {
  if (auto* button = getComponent<Button>()) button->onClick.disconnect(this);
}

RC_REGISTRATION(ActivateOnClick) {
  types.component<ActivateOnClick>("ActivateOnClick")
      .field("target", &ActivateOnClick::target, "the object a click on this object's Button shows or hides")
      .field("active", &ActivateOnClick::active, "true shows the target, false hides it");
}

}  // namespace rc
