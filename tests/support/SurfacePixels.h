#pragma once
// Comparing pictures in tests: whether two 32-bit SDL surfaces (RGBA32, ARGB8888: four bytes a pixel) hold the
// same pixels, row by row whatever their pitch.
#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace rc::test {

inline bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

}  // namespace rc::test
