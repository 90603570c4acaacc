#pragma once
// Test helper: reads back a PNG written by the screenshot renderer and answers pixel questions in the engine's
// convention (origin bottom-left, y up).
#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace rc::test {

class PngPixels {
public:
  explicit PngPixels(const std::string& path) {
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
      surface_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
      SDL_FreeSurface(raw);
    }
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }

  // Channels 0..255 of the pixel at (x, y) counted from the bottom-left.
  SDL_Color at(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Whether the pixel differs from `background` by more than `tolerance` in any channel.
  bool inked(int x, int y, SDL_Color background, int tolerance = 40) const {
    SDL_Color c = at(x, y);
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    return d(c.r, background.r) > tolerance || d(c.g, background.g) > tolerance || d(c.b, background.b) > tolerance;
  }
  // The bounding box of every pixel that differs from `background` (w = 0 when there is none).
  Rect inkBounds(SDL_Color background, int tolerance = 40) const {
    int x0 = width(), y0 = height(), x1 = -1, y1 = -1;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (inked(x, y, background, tolerance)) {
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x);
          y1 = std::max(y1, y);
        }
    if (x1 < 0) return {};
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
  }

private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, Free> surface_;
};

}  // namespace rc::test
