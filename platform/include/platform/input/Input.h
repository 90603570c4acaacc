#pragma once
// Input: the primary pointer (the first touch, or the left mouse button) and the keys held.
//
// The program (from SDL events) or a test (scripted) feeds events at any time between frames; the engine
// latches them at the start of each frame, so during a frame the states are stable:
//   pointerHeld      the pointer is down now
//   pointerPressed   it went down during the last frame interval (even if it also went up again)
//   pointerReleased  it went up during the last frame interval
// Positions are screen pixels, origin bottom-left, y up. Key names are SDL's key names ("A", "Space",
// "Escape", "Return"). Main thread only.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rc {

class Input {
public:
  // --- feeding ---
  void pointerDown(Vec2 screen);
  void pointerMove(Vec2 screen);
  void pointerUp(Vec2 screen);
  void keyDown(std::string_view name);
  void keyUp(std::string_view name);
  void releaseAllKeys();

  // Called by the engine at the start of a frame: applies the events fed since the last frame.
  void latch();
  // Ends the pointer's press without a release, after latch(): the press held now (or pressed and released
  // within the last interval) reads as never made, and the release of a held one, when it comes, releases
  // nothing. The engine calls it when the app leaves or comes back (AppLifecycle.h).
  void dropPress();

  // --- reading ---
  bool pointerHeld() const { return held_; }
  bool pointerPressed() const { return pressed_; }
  bool pointerReleased() const { return released_; }
  Vec2 pointerPosition() const { return position_; }
  bool keyHeld(std::string_view name) const;
  bool keyPressed(std::string_view name) const;  // went down during the last frame interval

  // Gyroscope (attitude as a rotation) where the device has one; set by the program's sensor code.
  bool gyroSupported() const { return gyroSupported_; }
  Quat gyroAttitude() const { return gyroAttitude_; }
  void setGyro(bool supported, Quat attitude = {}) {
    gyroSupported_ = supported;
    gyroAttitude_ = attitude;
  }

private:
  enum class Kind { Down, Move, Up, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    Vec2 position;
    std::string key;
  };
  std::vector<Event> pending_;
  bool held_ = false, pressed_ = false, released_ = false;
  Vec2 position_{};
  std::set<std::string, std::less<>> keys_;
  std::set<std::string, std::less<>> keysPressed_;
  bool gyroSupported_ = false;
  Quat gyroAttitude_{};
};

}  // namespace rc
