#pragma once
// SoftwareTurn: a 32-bit sprite turned exactly as SDL 2's software renderer turns it for a smooth, unscaled
// SDL_RenderCopyEx (its SDL_rotate.c), but into memory the caller keeps, so that a turned copy whose angle
// changes on every frame (a swinging chain link) costs no temporary surface. The renderer copies the result to
// the screen with the same blit SDL's own turned copy goes through, so the pixels are SDL's.
//
// Covers what SDL turns in its general path: a sprite copied at its own size, by an angle that is not a multiple
// of 90 degrees (SDL takes another path for those), mirrored or not. Any thread; no state.
#include <SDL.h>

namespace rc {

class SoftwareTurn {
public:
  struct Frame {
    SDL_Rect bounds;    // where the turned copy lies, relative to the unturned rectangle's top-left, in pixels
    double cosine = 1;  // of the angle, as SDL keeps them for the turn
    double sine = 0;
  };
  // Whether SDL's general path turns a copy by `angle` (degrees, clockwise in SDL's y-down space).
  static bool covers(double angle);
  // The bounds of a w × h copy turned by `angle` about `center` (pixels from its top-left).
  static Frame frame(int w, int h, double angle, SDL_FPoint center);
  // Turns `source` (w × h pixels of 4 bytes, `sourcePitch` bytes a row) into `out` (frame.bounds.w ×
  // frame.bounds.h pixels, `outPitch` bytes a row), mirrored first as asked. Every pixel of `out` is written
  // (those outside the turned sprite become 0).
  static void turn(const Uint8* source, int w, int h, int sourcePitch, const Frame& frame, SDL_FPoint center,
                   bool flipX, bool flipY, Uint8* out, int outPitch);
};

}  // namespace rc
