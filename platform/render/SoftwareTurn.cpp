// The turn is SDL 2.26's own (src/render/software/SDL_rotate.c: SDLgfx_rotozoomSurfaceSizeTrig and the smooth
// path of transformSurfaceRGBA), altered to write into memory the caller keeps. Its notice, as its licence asks:
//
//   SDL_rotate.c: rotates 32bit or 8bit surfaces. Shamelessly stolen from SDL_gfx by Andreas Schiffler.
//   Copyright (C) 2001-2011  Andreas Schiffler
//
//   This software is provided 'as-is', without any express or implied warranty. In no event will the authors be
//   held liable for any damages arising from the use of this software.
//   Permission is granted to anyone to use this software for any purpose, including commercial applications,
//   and to alter it and redistribute it freely, subject to the following restrictions:
//   1. The origin of this software must not be misrepresented; you must not claim that you wrote the original
//      software. If you use this software in a product, an acknowledgment in the product documentation would be
//      appreciated but is not required.
//   2. Altered source versions must be plainly marked as such, and must not be misrepresented as being the
//      original software.
//   3. This notice may not be removed or altered from any source distribution.
//   Andreas Schiffler -- aschiffler at ferzkopp dot net
#include "platform/render/SoftwareTurn.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rc {

namespace {

// (sx, sy) turned by the angle about the centre, in double as SDL computes it.
void turnPoint(double sx, double sy, double sine, double cosine, SDL_FPoint center, double& dx, double& dy) {
  sx -= center.x;
  sy -= center.y;
  dx = cosine * sx - sine * sy + center.x;
  dy = sine * sx + cosine * sy + center.y;
}

}  // namespace

bool SoftwareTurn::covers(double angle) {
  const int angle90 = static_cast<int>(angle / 90);
  return !(angle90 == angle / 90);
}

SoftwareTurn::Frame SoftwareTurn::frame(int w, int h, double angle, SDL_FPoint center) {
  const double radians = angle * (M_PI / 180.0);
  const double sine = std::sin(radians), cosine = std::cos(radians);
  // The box through the corner pixels' centres, turned.
  double x[4], y[4];
  turnPoint(0.5, 0.5, sine, cosine, center, x[0], y[0]);
  turnPoint(w - 0.5, 0.5, sine, cosine, center, x[1], y[1]);
  turnPoint(0.5, h - 0.5, sine, cosine, center, x[2], y[2]);
  turnPoint(w - 0.5, h - 0.5, sine, cosine, center, x[3], y[3]);
  const int minX = static_cast<int>(std::floor(std::min(std::min(x[0], x[1]), std::min(x[2], x[3]))));
  const int maxX = static_cast<int>(std::ceil(std::max(std::max(x[0], x[1]), std::max(x[2], x[3]))));
  const int minY = static_cast<int>(std::floor(std::min(std::min(y[0], y[1]), std::min(y[2], y[3]))));
  const int maxY = static_cast<int>(std::ceil(std::max(std::max(y[0], y[1]), std::max(y[2], y[3]))));
  Frame f;
  f.bounds = SDL_Rect{minX, minY, maxX - minX, maxY - minY};
  // SDL turns clockwise: it keeps the sine reversed.
  f.sine = -sine;
  f.cosine = cosine;
  return f;
}

void SoftwareTurn::turn(const Uint8* source, int w, int h, int sourcePitch, const Frame& frame, SDL_FPoint center,
                        bool flipX, bool flipY, Uint8* out, int outPitch) {
  struct Pixel {
    Uint8 c[4];
  };
  const int isin = static_cast<int>(frame.sine * 65536.0), icos = static_cast<int>(frame.cosine * 65536.0);
  const int sw = w - 1, sh = h - 1;
  const int cx = static_cast<int>(center.x * 65536.0), cy = static_cast<int>(center.y * 65536.0);
  constexpr int kHalf = 1 << 15;
  const SDL_Rect& r = frame.bounds;
  for (int y = 0; y < r.h; ++y) {
    auto* pc = reinterpret_cast<Pixel*>(out + static_cast<size_t>(y) * outPitch);
    std::memset(pc, 0, static_cast<size_t>(r.w) * 4);
    const double srcX = r.x + 0 + 0.5 - center.x, srcY = r.y + y + 0.5 - center.y;
    int sdx = static_cast<int>((icos * srcX - isin * srcY) + cx - kHalf);
    int sdy = static_cast<int>((isin * srcX + icos * srcY) + cy - kHalf);
    for (int x = 0; x < r.w; ++x, sdx += icos, sdy += isin, ++pc) {
      int dx = sdx >> 16, dy = sdy >> 16;
      if (flipX) dx = sw - dx;
      if (flipY) dy = sh - dy;
      if (!(dx > -1 && dy > -1 && dx < w - 1 && dy < h - 1)) continue;
      const auto* sp = reinterpret_cast<const Pixel*>(source + static_cast<size_t>(dy) * sourcePitch) + dx;
      const auto* below = reinterpret_cast<const Pixel*>(reinterpret_cast<const Uint8*>(sp) + sourcePitch);
      Pixel c00 = sp[0], c01 = sp[1], c10 = below[0], c11 = below[1];
      if (flipX) {
        std::swap(c00, c01);
        std::swap(c10, c11);
      }
      if (flipY) {
        std::swap(c00, c10);
        std::swap(c01, c11);
      }
      const int ex = sdx & 0xffff, ey = sdy & 0xffff;
      for (int k = 0; k < 4; ++k) {
        const int t1 = ((((c01.c[k] - c00.c[k]) * ex) >> 16) + c00.c[k]) & 0xff;
        const int t2 = ((((c11.c[k] - c10.c[k]) * ex) >> 16) + c10.c[k]) & 0xff;
        pc->c[k] = static_cast<Uint8>((((t2 - t1) * ey) >> 16) + t1);
      }
    }
  }
}

}  // namespace rc
