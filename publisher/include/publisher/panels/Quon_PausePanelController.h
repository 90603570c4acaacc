#pragma once
// Quon_PausePanelController: on the pause panel ("Quon_PausePanel"). While the panel is shown game time is
// frozen; hiding it restores the time scale it found. Its button (the first one under the panel) ignores clicks
// for the first 2 seconds of real time after each opening, so a tap meant for the tip does not close it at once.
// Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class Quon_PausePanelController : public rc::Component {
public:
  static constexpr const char* PanelName = "Quon_PausePanel";

  float PauseTimeScale = 1;  // the game time scale saved when the panel opened

  // Editor set-up: names the object PanelName.
  void reset() override;
  void onEnable() override;
  void onDisable() override;

  // Waits `time` seconds of real time, then switches the panel's button back on.
  rc::Routine ButtonCanClick(float time);
};
