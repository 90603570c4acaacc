#pragma once
// Hooks every button and toggle of the loaded scenes (active or not; survivors and templates are not part of a
// loaded scene) to one action. Shared by the scene ad triggers.
#include <functional>

namespace rc {
class Engine;
}

void hookSceneWidgets(rc::Engine& engine, const std::function<void()>& action);
