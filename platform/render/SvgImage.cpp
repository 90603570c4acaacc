#include "platform/render/SvgImage.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#define NANOSVG_IMPLEMENTATION
#include "third_party/nanosvg/nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "third_party/nanosvg/nanosvgrast.h"

namespace rc {

namespace {

// The length of a path's control polygon: a cubic Bézier is never longer than its polygon.
double polygonLength(const NSVGpath& path) {
  double length = 0;
  for (int i = 1; i < path.npts; ++i) {
    const double dx = path.pts[2 * i] - path.pts[2 * i - 2], dy = path.pts[2 * i + 1] - path.pts[2 * i - 1];
    length += std::sqrt(dx * dx + dy * dy);
  }
  return length;
}

// How many dashes a shape's stroke is cut into (0 for an undashed or unstroked shape).
double dashCount(const NSVGshape& shape) {
  if (shape.strokeDashCount <= 0 || shape.stroke.type == NSVG_PAINT_NONE || !(shape.strokeWidth > 0)) return 0;
  double period = 0;
  for (int i = 0; i < shape.strokeDashCount; ++i) period += shape.strokeDashArray[i];
  if (shape.strokeDashCount & 1) period *= 2;  // an odd list repeats once more, as the dasher does
  double length = 0;
  for (const NSVGpath* path = shape.paths; path; path = path->next) length += polygonLength(*path);
  // Each change of dash is one cut: a period holds strokeDashCount of them.
  const double dashes = length / period * shape.strokeDashCount;
  return std::isfinite(dashes) ? dashes : HUGE_VAL;
}

// How many rows of the picture a shape's passes cover, in picture heights: the rasteriser works row by row
// over a pass's rows (a fill and a stroke are a pass each), blending across the row's covered span.
double spanCount(const NSVGshape& shape, float height) {
  if (!(shape.flags & NSVG_FLAGS_VISIBLE)) return 0;
  // The rows between the shape's bounds widened by `margin`, in picture heights (all of them when unknown).
  auto rows = [&](float margin) {
    const float top = std::max(shape.bounds[1] - margin, 0.0f), bottom = std::min(shape.bounds[3] + margin, height);
    return std::isfinite(top) && std::isfinite(bottom) ? std::max(bottom - top, 0.0f) / height : 1.0;
  };
  double n = shape.fill.type != NSVG_PAINT_NONE ? rows(0) : 0;
  if (shape.stroke.type != NSVG_PAINT_NONE && shape.strokeWidth > 0) n += rows(shape.strokeWidth);
  return n;
}

// How far a shape's edges reach down the picture together, in picture heights: the rasteriser steps and sorts
// every edge on every sample row it crosses. A curve never turns more than its control polygon (a Bézier
// diminishes variation), so the polygon's vertical travel, clipped to the picture, bounds the edges'. A stroke
// has an outline on each side, and each segment's ends widen it by the stroke's width.
double edgeSpanCount(const NSVGshape& shape, float height) {
  if (!(shape.flags & NSVG_FLAGS_VISIBLE)) return 0;
  const bool fill = shape.fill.type != NSVG_PAINT_NONE;
  const bool stroke = shape.stroke.type != NSVG_PAINT_NONE && shape.strokeWidth > 0;
  if (!fill && !stroke) return 0;
  auto clip = [height](float y) { return std::isfinite(y) ? std::clamp(y, 0.0f, height) : 0.0f; };
  double travel = 0, segments = 0;
  for (const NSVGpath* path = shape.paths; path; path = path->next) {
    for (int i = 1; i < path->npts; ++i) travel += std::abs(clip(path->pts[2 * i + 1]) - clip(path->pts[2 * i - 1]));
    // Closing the path is one more edge back to its start.
    if (path->npts > 1) travel += std::abs(clip(path->pts[1]) - clip(path->pts[2 * path->npts - 1]));
    segments += path->npts;
  }
  double n = fill ? travel : 0;
  if (stroke) n += 2 * (travel + segments * std::min(shape.strokeWidth, height));
  return n / height;
}

}  // namespace

void SvgImage::Free::operator()(NSVGimage* image) const { nsvgDelete(image); }

SvgImage SvgImage::parse(const std::string& text) {
  SvgImage out;
  // The parser writes into its input and reads it as a C string.
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  out.image_.reset(nsvgParse(copy.data(), "px", 96.0f));
  // A size taken from the drawing's extent was authored by nobody (and a 30000 px shape in a 100-byte file
  // would be a 3.6 GB surface): such a document has no size.
  if (out.image_ && (out.image_->sizeFromDrawing || !(out.image_->width > 0 && out.image_->height > 0)))
    out.image_.reset();
  return out;
}

Vec2 SvgImage::size() const { return image_ ? Vec2{image_->width, image_->height} : Vec2{}; }

namespace {

// The sum of `count` over the image's shapes; 0 without an image.
double sumOverShapes(const NSVGimage* image, double (*count)(const NSVGshape&, float height)) {
  double sum = 0;
  if (image)
    for (const NSVGshape* shape = image->shapes; shape; shape = shape->next) sum += count(*shape, image->height);
  return sum;
}

}  // namespace

double SvgImage::spans() const { return sumOverShapes(image_.get(), spanCount); }

double SvgImage::edgeSpans() const { return sumOverShapes(image_.get(), edgeSpanCount); }

std::string SvgImage::unsafe() const {
  if (!image_) return {};
  char why[192];
  if (const double n = spans(); n > kMaxShapeSpans) {
    std::snprintf(why, sizeof why,
                  "its shapes cover the picture %.0f times over (fills and strokes, counted by "
                  "rows); the limit is %d",
                  n, kMaxShapeSpans);
    return why;
  }
  if (const double n = edgeSpans(); n > kMaxEdgeSpans) {
    std::snprintf(why, sizeof why,
                  "its outlines run down the picture %.0f times (edges of fills and strokes, "
                  "counted by rows); the limit is %d",
                  n, kMaxEdgeSpans);
    return why;
  }
  double dashes = 0;
  for (const NSVGshape* shape = image_->shapes; shape; shape = shape->next) dashes += dashCount(*shape);
  if (!(dashes > kMaxDashes)) return {};
  std::snprintf(
      why, sizeof why,
      dashes < 1e12
          ? "its dashed strokes make %.0f dashes (a dash pattern far below the drawing's scale); the limit is %.0f"
          : "its dashed strokes make %.3g dashes (a dash pattern far below the drawing's scale); the limit is %.0f",
      std::min(dashes, 1e300), kMaxDashes);
  return why;
}

Result<SDL_Surface*> SvgImage::rasterise(int width, int height) const {
  if (!image_) return Error("Couldn't parse SVG image");
  width = std::clamp(width, 1, kMaxRasterSide);
  height = std::clamp(height, 1, kMaxRasterSide);
  const float scale = std::min(static_cast<float>(width) / image_->width, static_cast<float>(height) / image_->height);
  const int w = std::clamp(static_cast<int>(std::ceil(image_->width * scale)), 1, kMaxRasterSide);
  const int h = std::clamp(static_cast<int>(std::ceil(image_->height * scale)), 1, kMaxRasterSide);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return Error(SDL_GetError());
  std::unique_ptr<NSVGrasterizer, void (*)(NSVGrasterizer*)> rasterizer(nsvgCreateRasterizer(), nsvgDeleteRasterizer);
  if (!rasterizer) {
    SDL_FreeSurface(surface);
    return Error("Couldn't create SVG rasterizer");
  }
  nsvgRasterize(rasterizer.get(), image_.get(), 0, 0, scale, static_cast<unsigned char*>(surface->pixels), surface->w,
                surface->h, surface->pitch);
  return surface;
}

}  // namespace rc
