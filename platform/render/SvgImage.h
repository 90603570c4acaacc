#pragma once
// SvgImage: one SVG document parsed by nanosvg (the parser and rasteriser SDL_image ships, kept in
// third_party/nanosvg with its memory faults mended), and what it may cost to draw. Owns the parsed image.
// Any thread; one image is used by one thread at a time.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

struct NSVGimage;
struct SDL_Surface;

namespace rc {

class SvgImage {
public:
  // Parses an SVG text (px at 96 dpi, as SDL_image does). An image the parser does not read, or whose <svg>
  // element gives no positive size for a side (width/height, else the viewBox), is empty (false).
  static SvgImage parse(const std::string& text);

  explicit operator bool() const { return image_ != nullptr; }
  // The size the parser gives the document, in pixels at 96 dpi (width/height with their units, else the
  // viewBox), unrounded. (0, 0) for an empty image.
  Vec2 size() const;
  // Why the rasteriser could not draw this within its bounds, or "" when it can. Three rules, each independent
  // of the drawing size:
  // - the shapes' passes (a fill and a stroke are a pass each) together cover at most kMaxShapeSpans picture
  //   heights of rows (spans()): the rasteriser blends row by row over each pass, so the time of a raster is
  //   at most about kMaxShapeSpans full-picture fills (bench/RenderBench.cpp, BM_SvgCostliestAccepted);
  // - the outlines' edges together run down at most kMaxEdgeSpans picture heights (edgeSpans()): the
  //   rasteriser steps and re-sorts every edge on every sample row it crosses;
  // - every dashed stroke together is cut into at most kMaxDashes dashes, counted along the path's control
  //   polygon (never shorter than the path), since a dash pattern far below the drawing's scale costs time and
  //   memory per dash (and below the float precision of the points never ends).
  std::string unsafe() const;
  // The rows the shapes' passes cover, in picture heights (0 for an empty image).
  double spans() const;
  // How far the shapes' edges reach down the picture together, in picture heights (0 for an empty image).
  double edgeSpans() const;
  // Rasterises at the largest scale that fits width × height (each 1..kMaxRasterSide), as SDL_image's sized
  // load does. Null with the reason in `error` on failure; the caller owns the surface (SDL_FreeSurface).
  Result<SDL_Surface*> rasterise(int width, int height) const;

  static constexpr double kMaxDashes = 20000;
  static constexpr int kMaxShapeSpans = 32;
  static constexpr int kMaxEdgeSpans = 1024;
  static constexpr int kMaxRasterSide = 4096;

private:
  struct Free {
    void operator()(NSVGimage* image) const;
  };
  std::unique_ptr<NSVGimage, Free> image_;
};

}  // namespace rc
