#pragma once
// ButtonAction: binds the Button on the same object to one operation by name — `method` on the components of
// `target` that registered it for calls by name (as Engine::sendMessage). This is how the menu scenes wire
// their buttons to MainMenu, Quon_CanvasController and the like in the scene file.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ButtonAction : public rc::Component {
public:
  rc::Ref<rc::SceneObject> target;
  std::string method;

  void awake() override;
  void onDestroy() override;

private:
  void run();
};
