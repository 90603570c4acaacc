/*
 * Starts the chosen level: while enabled, it answers Jov_ButtonScript::buttonDown with a fade to
 * the scene that bears the pressed button's name.
 */
#include "game/menu/LevelSelection.h"

#include "game/menu/Jov_ButtonScript.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/fx/Fade.h"

void LevelSelection::onEnable() {
  Jov_ButtonScript::buttonDown.connect(this, [this](const std::string& s, const std::string& a) { buttonDown(s, a); });
}

void LevelSelection::onDisable() { Jov_ButtonScript::buttonDown.disconnect(this); }

void LevelSelection::buttonDown(const std::string& sender, const std::string&) {
  // The event is shared by every Jov_ButtonScript, so senders without "Level" in their name are
  // dropped here.
  if (sender.find("Level") == std::string::npos) return;
  rc::Fade::request(engine(), sender, rc::Color::black(), 1);
}

RC_REGISTRATION(LevelSelection) { types.component<LevelSelection>("LevelSelection"); }
