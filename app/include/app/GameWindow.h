#pragma once
// GameWindow: the SDL window a session draws in, as players expect it.
//   - On a phone: the whole screen at its own size (SDL's Android back end sizes it).
//   - On the desktop its size fits the display it opens on: the game's 1280×720 and, below it, the strip of
//     the desktop host's console, scaled down as a whole where the display's usable area (less the window
//     manager's frame, once the manager has said how big it is) is smaller. The game keeps its shape; the
//     console keeps its full height and the window's width, so its text and buttons stay as big as ever.
//   - Fullscreen on the desktop is the display's desktop mode (no mode switch), from the start when asked and
//     toggled by toggleFullscreen() (F11); leaving it gives back the fitted window.
//   - HiDPI: the window asks for a high-density drawable. The renderer's output size, not the window's size,
//     is the game's size, and pointer positions come in window units: toOutput maps them to output pixels.
// Needs SDL's video subsystem for its whole life. Main thread only; owns the SDL window.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/render/Renderer.h"  // Rect

struct SDL_Window;

namespace rc::app {

class GameWindow {
public:
  static constexpr int kGameWidth = 1280, kGameHeight = 720;  // the game's own size, window units

  // The window manager's frame around the client area, window units.
  struct Frame {
    int left, right, top, bottom;
  };
  // The client size for the game above a strip `strip` units high, inside `usable` less `frame`: the game's
  // own size where it fits, else scaled down keeping the game's proportions and the strip's full height (at
  // least one unit of game is left).
  static Vec2 fit(Rect usable, int strip, Frame frame = {0, 0, 0, 0});
  // A pointer position in window units → output pixels (both origin top-left), for a window of `window`
  // units whose drawable is `output` pixels.
  static Vec2 toOutput(Vec2 window, Vec2 output, Vec2 at);

  // Opens the window, titled "Ricochet", shown: a phone's whole screen, or on the desktop fitted to the
  // display it opens on for a strip `strip` units high, fullscreen if asked; or says why it did not open.
  static Result<std::unique_ptr<GameWindow>> open(bool phone, bool fullscreen, int strip);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* sdl() const { return window_; }

  bool fullscreen() const;
  // Desktop only (a phone's window is always the whole screen). Logs the new state.
  void toggleFullscreen();
  // The strip below the game is now `strip` units high (the console, made at the first frame, or its frame
  // reported by the window manager after the window was shown): a desktop window that is not fullscreen is
  // fitted again when its size no longer matches. Cheap; call after each frame.
  void keepFitted(int strip);
  // Window coordinates of a pointer event → output pixels of the window renderer's drawable.
  Vec2 toOutput(int x, int y) const;

private:
  explicit GameWindow(bool phone);
  bool create(bool fullscreen, int strip);  // false with SDL's error set
  Rect usableBounds() const;
  Frame frame() const;
  void place(int strip);

  SDL_Window* window_ = nullptr;
  bool phone_ = false;
  int fittedStrip_ = 0;            // the strip the window was last fitted for
  Frame fittedFrame_{0, 0, 0, 0};  // and the frame
};

}  // namespace rc::app
