/*
 * Shows or hides the object's first child as the shared static event is raised with true or false;
 * it listens only while enabled.
 */
#include "publisher/panels/PlayVideoIcon.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

PlayerVideoIconEvent PlayVideoIcon::ShowPlayerVideoIcon;

void PlayVideoIcon::reset() {
  if (object().name() != kObjectName) object().setName(kObjectName);
  _chi = object().child(0);
}

void PlayVideoIcon::onEnable() {
  // Connected under this, the key by which onDisable removes the listener again.
  ShowPlayerVideoIcon.connect(this, [this](bool type) {
    if (_chi) _chi->setActive(type);
  });
}

void PlayVideoIcon::onDisable() { ShowPlayerVideoIcon.disconnect(this); }

void PlayVideoIcon::start() {
  if (_chi) _chi->setActive(false);
}

RC_REGISTRATION(PlayVideoIcon) {
  types.component<PlayVideoIcon>("PlayVideoIcon")
      .field("_chi", &PlayVideoIcon::_chi, "the icon, taken by the editor set-up");
}
