#pragma once
// ActivateOnClick: a click on the Button of its object shows (`active` true) or hides `target` — how a scene
// opens and closes its own panels without code (a settings button, a panel's close button).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {

class ActivateOnClick : public Component {
public:
  Ref<SceneObject> target;
  bool active = true;

  void awake() override;
  void onDestroy() override;
};

}  // namespace rc
