#include "publisher/ads/SceneWidgets.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

void hookSceneWidgets(rc::Engine& engine, const std::function<void()>& action) {
  std::function<void(rc::SceneObject&)> walk = [&](rc::SceneObject& o) {
    if (o.pendingDestroy()) return;
    // No owner: the listener lives as long as the widget, not as long as the trigger.
    if (auto* b = o.getComponent<rc::Button>()) b->onClick.connect([action] { action(); });
    if (auto* t = o.getComponent<rc::Toggle>()) t->onValueChanged.connect([action](bool) { action(); });
    for (const auto& child : o.children()) walk(*child);
  };
  for (rc::SceneObject* root : engine.roots(rc::FindScope::LoadedScenes)) walk(*root);
}
