#pragma once
// ScreenStrip: something drawn in a strip along the bottom of the window, below the game's screen, which the
// game's area leaves room for (the desktop's simulated-host console). The renderer letterboxes the game into
// the rest of the window, so the strip never covers the game and the game never covers it.
//
// Registered with Graphics::setStrip; the owner unregisters before it goes. Main thread only.
#include "platform/render/Renderer.h"

namespace rc {

class ScreenStrip {
public:
  virtual ~ScreenStrip() = default;
  // The strip's height in window pixels this frame (0: no strip; the game takes the whole window).
  virtual float stripHeight() const = 0;
  // Draws the strip: `size` is its size in pixels; coordinates are the strip's, origin bottom-left.
  virtual void drawStrip(Renderer& renderer, Vec2 size) = 0;
  // A press and its release on the strip, in strip pixels: the window gives them to the strip instead of the
  // game, and a press that began on the strip ends there.
  virtual void pointerDown(Vec2 at, Vec2 size) = 0;
  virtual void pointerUp(Vec2 at, Vec2 size) = 0;
};

}  // namespace rc
