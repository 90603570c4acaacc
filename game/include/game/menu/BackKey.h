#pragma once
// BackKey: the phone's back button (Escape on the desktop) in every scene, as players expect it:
//   - a publisher panel that is open (a tip or the pause panel, the music settings) closes first;
//   - in a level, back goes to the level grid, as the level-list button does;
//   - in the menu, the exit confirmation closes, the level list goes back to the menu, and the menu itself
//     asks before quitting (the exit confirmation; its "yes" has the host close the app);
//   - on the launch screen, the host closes the app, as back on a phone's title screen does.
// Nothing happens while a scene transition runs. One press, one step.
//
// The launch and menu scenes hold one, and the in-game UI template brings one into every level. Main thread;
// reads the keys latched for the frame.
#include "platform/core/Component.h"

class BackKey : public rc::Component {
public:
  static constexpr const char* kEscape = "Escape";        // the desktop's key
  static constexpr const char* kAndroidBack = "AC Back";  // SDL's name for Android's back button

  void update() override;

  // Does what one press does in the current scene (called by update; tests call it directly too). True when
  // something took it.
  bool back();
};
