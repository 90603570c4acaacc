#pragma once
// PlayVideoIcon: a small video-ad icon on "Quon_PlayVideoIconManager" (the icon is the object's first child).
// Hidden at start; while the component is enabled, ShowVideoIcon(true/false) shows or hides it. Nothing in the
// game calls it: it is part of the publisher layer's interface. Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"

using PlayerVideoIconEvent = rc::Signal<bool /*type*/>;

class PlayVideoIcon : public rc::Component {
public:
  static constexpr const char* kObjectName = "Quon_PlayVideoIconManager";

  rc::Ref<rc::SceneObject> _chi;  // the icon, taken by the editor set-up
  static PlayerVideoIconEvent ShowPlayerVideoIcon;

  // Editor set-up: names the object and takes its first child as the icon.
  void reset() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;

  // Raises ShowPlayerVideoIcon; with no icon enabled it does nothing.
  static void ShowVideoIcon(bool type) { ShowPlayerVideoIcon.emit(type); }
};
