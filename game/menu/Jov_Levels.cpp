/*
 * Numbers the child buttons in child order as "Level1", "Level2" and so on, and links each
 * Jov_LevelUnlock to the button before it. This happens in awake() so that the links stand when
 * Jov_LevelUnlock::start() calls refresh().
 */
#include "game/menu/Jov_Levels.h"

#include <string>

#include "game/menu/Jov_LevelUnlock.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

void Jov_Levels::awake() {
  childs.clear();
  for (const auto& child : object().children()) childs.push_back(&child->placement());
  for (size_t i = 0; i < childs.size(); ++i) {
    rc::SceneObject& button = childs[i]->object();
    std::string label = "Level" + std::to_string(i + 1);
    // Jov_ButtonScript sends this name and LevelSelection loads the scene called by it.
    button.setName(label);
    rc::Text* text = button.childCount() > 0 ? button.child(0)->getComponent<rc::Text>() : nullptr;
    if (text) text->setText(label);
    else rc::Log::warning("Jov_Levels: level button '" + label + "' has no text widget on its first child");
  }
  for (size_t i = 1; i < childs.size(); ++i) {
    if (auto* lock = childs[i]->object().getComponent<Jov_LevelUnlock>())
      lock->PreviousLevel = &childs[i - 1]->object();
  }
}

RC_REGISTRATION(Jov_Levels) { types.component<Jov_Levels>("Jov_Levels"); }
