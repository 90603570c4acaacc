// Registers the UI component types and installs the UI service.
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/UiSystem.h"

namespace rc {

// Each line runs the registration block that bears the type's name, so a new UI component needs
// its own line here.
void registerUiTypes(TypeRegistry& types) {
  RC_RUN_REGISTRATION(Canvas);
  RC_RUN_REGISTRATION(CanvasScaler);
  RC_RUN_REGISTRATION(LayoutRect);
  RC_RUN_REGISTRATION(Graphic);
  RC_RUN_REGISTRATION(Image);
  RC_RUN_REGISTRATION(Text);
  RC_RUN_REGISTRATION(Outline);
  RC_RUN_REGISTRATION(Selectable);
  RC_RUN_REGISTRATION(Button);
  RC_RUN_REGISTRATION(Toggle);
  RC_RUN_REGISTRATION(Slider);
  RC_RUN_REGISTRATION(ActivateOnClick);
}

// The engine takes ownership of the service, which in turn is built with a reference to that
// engine.
void installUiServices(Engine& engine) { engine.addService(std::make_unique<UiSystem>(engine)); }

}  // namespace rc
