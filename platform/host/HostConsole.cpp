/*
 * Keeps the console's recent lines and its one pending question, and draws both in a strip with a
 * toggle and two answer buttons. controlRect is the single source of button positions, shared by
 * drawing and hit testing. A press is remembered until its release, which clicks only if it lands
 * on the same control; an answer then goes to the callback given to ask.
 */
#include "platform/host/HostConsole.h"

#include <utility>

namespace rc {

namespace {

constexpr Color kBackground{0.06f, 0.07f, 0.10f, 1};
constexpr Color kEdge{0.95f, 0.77f, 0.31f, 0.8f};
constexpr Color kTitle{0.7f, 0.85f, 1, 1};
constexpr Color kLine{0.9f, 0.9f, 0.9f, 1};
constexpr Color kButton{0.3f, 0.3f, 0.34f, 1};
constexpr Color kYes{0.22f, 0.55f, 0.32f, 1};

TextStyle style(float size, Color color, TextAlign align = TextAlign::UpperLeft) {
  TextStyle s;
  s.size = size;
  s.color = color;
  s.align = align;
  s.wrap = false;
  s.clipVertical = true;
  return s;
}

}  // namespace

void HostConsole::addLine(std::string line) {
  lines_.push_back(std::move(line));
  // Drops from the front so that the newest kLines remain: a fifth line pushes out the first of
  // four.
  if (lines_.size() > kLines) lines_.erase(lines_.begin(), lines_.end() - kLines);
}

void HostConsole::ask(std::string question, std::string yes, std::string no, std::function<void(bool)> onChoice,
                      bool holdOpen) {
  holdOpen_ = holdOpen;
  question_ = std::move(question);
  yes_ = std::move(yes);
  no_ = std::move(no);
  onChoice_ = std::move(onChoice);
  // A set callback is what marks a prompt as open, so a missing one is replaced by a no-op;
  // otherwise the question would never show.
  if (!onChoice_) onChoice_ = [](bool) {};
}

void HostConsole::askVideo(std::function<void(bool)> onChoice) {
  ask("Rewarded video: watch it to earn the reward?", "Watch", "Skip", std::move(onChoice));
}

void HostConsole::choose(bool yes) {
  // The callback is taken out before it runs, so it can call ask again without its new prompt
  // being cleared, and a second click finds nothing to answer.
  if (auto done = std::exchange(onChoice_, nullptr)) done(yes);
}

float HostConsole::stripHeight() const { return open_ || promptShown() ? kOpenHeight : kClosedHeight; }

Rect HostConsole::controlRect(Control control, Vec2 size) const {
  switch (control) {
    case Control::Toggle: return Rect{size.x - 34, size.y - 26, 28, 22};
    // A hidden button gets an empty rectangle, which controlAt skips by its zero width, so it
    // can't be pressed.
    case Control::Yes: return promptShown() ? Rect{size.x - 300, 10, 120, 34} : Rect{};
    case Control::No: return promptShown() ? Rect{size.x - 170, 10, 120, 34} : Rect{};
    case Control::None: break;
  }
  return Rect{};
}

HostConsole::Control HostConsole::controlAt(Vec2 at, Vec2 size) const {
  for (Control c : {Control::Toggle, Control::Yes, Control::No}) {
    Rect r = controlRect(c, size);
    if (r.w > 0 && at.x >= r.x && at.x < r.x + r.w && at.y >= r.y && at.y < r.y + r.h) return c;
  }
  return Control::None;
}

void HostConsole::pointerUp(Vec2 at, Vec2 size) {
  // The press is forgotten wherever the release lands, so a drag off a button cancels it.
  Control was = std::exchange(pressed_, Control::None);
  if (was != Control::None && was == controlAt(at, size)) click(was);
}

void HostConsole::click(Control control) {
  switch (control) {
    case Control::Toggle: open_ = !open_; break;
    case Control::Yes: choose(true); break;
    case Control::No: choose(false); break;
    case Control::None: break;
  }
}

void HostConsole::drawStrip(Renderer& r, Vec2 size) {
  r.fillRect({0, 0, size.x, size.y}, kBackground);
  r.fillRect({0, size.y - 2, size.x, 2}, kEdge);
  bool prompt = promptShown();
  // Leaves the right side to the prompt: in a strip 800 wide the list ends at 470 and the question
  // starts at 480. Without a prompt only the toggle needs room.
  float listWidth = prompt ? size.x - 330 : size.x - 50;
  r.drawText("Simulated host", {8, size.y - 22, 140, 18}, style(13, kTitle));
  if (open_ || prompt) {
    std::string text;
    for (const std::string& l : lines_) text += (text.empty() ? "" : "\n") + l;
    r.drawText(text, {8, 4, listWidth - 8, size.y - 26}, style(12, kLine));
  } else if (!lines_.empty()) {
    // Collapsed, there is space for the latest line alone, placed right of the title, which ends
    // at 148.
    r.drawText(lines_.back(), {150, size.y - 22, listWidth - 150, 18}, style(12, kLine));
  }
  Rect toggle = controlRect(Control::Toggle, size);
  r.fillRect(toggle, kButton);
  r.drawText(open_ ? "–" : "+", toggle, style(16, Color::white(), TextAlign::MiddleCenter));
  if (prompt) {
    r.drawText(question_, {size.x - 320, 50, 300, 20}, style(14, Color::white()));
    Rect yes = controlRect(Control::Yes, size), no = controlRect(Control::No, size);
    r.fillRect(yes, kYes);
    r.drawText(yes_, yes, style(16, Color::white(), TextAlign::MiddleCenter));
    r.fillRect(no, kButton);
    r.drawText(no_, no, style(16, Color::white(), TextAlign::MiddleCenter));
  }
}

}  // namespace rc
