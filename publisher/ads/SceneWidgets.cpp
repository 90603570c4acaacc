#include "publisher/ads/SceneWidgets.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

void hookSceneWidgets(rc::Engine& engine, const std::function<void()>& action) {
  std::function<void(rc::SceneObject&)> walk = [&](rc::SceneObject& o) {
    if (o.pendingDestroy()) return;
    // Owned by the widget itself: the listener lives as long as the widget, not as long as the trigger, and
    // a throw from it is logged with the widget's name.
    if (auto* b = o.getComponent<rc::Button>()) b->onClick.connect(b, [action] { action(); });
    if (auto* t = o.getComponent<rc::Toggle>()) t->onValueChanged.connect(t, [action](bool) { action(); });
    for (const auto& child : o.children()) walk(*child);
  };
  for (rc::SceneObject* root : engine.roots(rc::FindScope::LoadedScenes)) walk(*root);
}
