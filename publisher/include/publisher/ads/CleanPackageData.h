#pragma once
// CleanPackageData: the "注销账号" (cancel the account) button. A click hands the clearing of the player's
// account and app data to the host activity; the game clears nothing itself. The host may answer
// "CleanPackageCallBack" to the object named LogOutButton_Name; that answer changes nothing.
#include "platform/core/Component.h"

class CleanPackageData : public rc::Component {
public:
  // The name the button's object must bear for the host's answer to reach it.
  static constexpr const char* LogOutButton_Name = "Quon_LogOutButton";

  void onPointerClick(const rc::PointerEvent&) override { CleanAndroidPackageData(); }
  // Editor set-up: names the object LogOutButton_Name and labels the first text on or under it "注销账号".
  void reset() override;

  // One host call "CleanPackageData" with no argument; nothing waits for the host. A failure is logged as one
  // two-line entry that tells the host developer which callback the game offers.
  void CleanAndroidPackageData();
  // The host's answer (a message): nothing to clear on the game's side.
  void CleanPackageCallBack() {}
};
