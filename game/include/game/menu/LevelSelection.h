#pragma once
// LevelSelection: on the level list panel. While enabled it listens to Jov_ButtonScript.buttonDown; a sender
// whose name contains "Level" starts the fade to black (multiplier 1) into the scene of that name. The fade
// ignores requests while one runs, so a second press during it loads nothing more.
#include <string>

#include "platform/core/Component.h"

class LevelSelection : public rc::Component {
public:
  void onEnable() override;
  void onDisable() override;

  void buttonDown(const std::string& sender, const std::string& args);
};
