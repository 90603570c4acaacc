#pragma once
// HostConsole: the simulated host's console on the desktop — a strip along the bottom of the window, below the
// game's screen (the game is letterboxed into the rest), listing the latest host calls, with a control to
// collapse it to one line; the simulated host asks the player there what a phone would ask (whether to watch
// a rewarded video, whether to accept the privacy policy). It never covers the game, and presses on it never reach the game: the window hands them to the
// console (pointerDown/pointerUp) instead of the engine's input.
//
// Owned by SimulatedHost, which makes one in a window (or when configured) and registers it with Graphics.
// It only shows things; what a choice does is the callback given to ask. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/ScreenStrip.h"

namespace rc {

class HostConsole : public ScreenStrip {
public:
  static constexpr size_t kLines = 4;
  static constexpr float kOpenHeight = 96;    // pixels
  static constexpr float kClosedHeight = 28;  // pixels: the title and the latest call

  // Adds a line to the list of calls (the oldest scroll away).
  void addLine(std::string line);
  const std::vector<std::string>& lines() const { return lines_; }

  // Shows a question with two answers; `onChoice(true)` for the first (`yes`), `(false)` for the second. A
  // prompt already open is replaced (its callback is dropped, as a newer video replaces an older one). With
  // `holdOpen` the strip stays open while it waits; otherwise collapsing the strip hides it until reopened.
  void ask(std::string question, std::string yes, std::string no, std::function<void(bool yes)> onChoice,
           bool holdOpen = true);
  // The rewarded video's prompt: watch (true) or skip (false).
  void askVideo(std::function<void(bool watched)> onChoice);
  bool promptOpen() const { return static_cast<bool>(onChoice_); }
  // A prompt that can be answered now: open, and on a strip that shows it.
  bool promptShown() const { return promptOpen() && (open_ || holdOpen_); }
  const std::string& question() const { return question_; }

  void setPanelOpen(bool open) { open_ = open; }
  bool panelOpen() const { return open_; }

  // The controls, in strip pixels (origin bottom-left) for a strip of `size`.
  enum class Control { None, Toggle, Yes, No };
  Rect controlRect(Control control, Vec2 size) const;
  Control controlAt(Vec2 at, Vec2 size) const;
  // A press and its release on the same control click it. Points in strip pixels.
  void pointerDown(Vec2 at, Vec2 size) override { pressed_ = controlAt(at, size); }
  void pointerUp(Vec2 at, Vec2 size) override;
  void click(Control control);

  float stripHeight() const override;
  void drawStrip(Renderer& renderer, Vec2 size) override;

private:
  void choose(bool yes);

  std::vector<std::string> lines_;
  std::function<void(bool)> onChoice_;
  std::string question_, yes_, no_;
  bool holdOpen_ = true;
  bool open_ = true;
  Control pressed_ = Control::None;
};

}  // namespace rc
