#pragma once
// Makers of the three renderers. For the program and the platform's start-up; game code never needs these.
// `assetDir` holds sprites/ (SVG); `fontFile` is a font path to use instead of the fontconfig choice (empty:
// ask fontconfig for a font that covers Chinese).
#include <memory>
#include <string>

#include "platform/render/Renderer.h"

struct SDL_Window;

namespace rc {

class Engine;

struct RenderAssets {
  std::string assetDir = "assets";
  std::string fontFile;  // empty: fontconfig's CJK-capable font
  // The game's designed screen (the project's reference resolution). The SDL renderers draw the game in the
  // largest area of this shape that fits the window (or the screenshot), centred, with bars in the game's
  // colours around it, so no window shape cuts the level. (0, 0): the whole output, whatever its shape.
  Vec2 designSize{0, 0};
  // A folder where sprite rasters are kept between launches (RasterCache). The window renderer uses
  // RasterCache::defaultFolder() (the XDG cache) when this is empty; the screenshot renderer keeps none unless
  // given one.
  std::string rasterCache;
};

// The assets of an engine: its asset folder, the project setting "font" (a path, relative to the asset
// folder unless absolute) and the reference resolution as the design size.
RenderAssets renderAssetsFor(Engine& engine);

// SDL's accelerated renderer (vsync) on an existing window; the window must outlive the renderer.
// Returns null with a log line if SDL cannot make one.
std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window, const RenderAssets& assets);
// The same in two steps, so that other work overlaps the slow part: prepareWindowRenderer makes the renderer's
// own parts (it takes Renderer::prefetchSprite hints at once: e.g. Graphics::prefetchWorld, so the scene's
// sprites are rasterised meanwhile); startWindowRenderer, given what prepareWindowRenderer made, makes SDL's
// renderer on the window (a GL context, where there is a GL driver). False, with a log line, as null above.
std::unique_ptr<Renderer> prepareWindowRenderer(SDL_Window* window, const RenderAssets& assets);
bool startWindowRenderer(Renderer& prepared);
// SDL's software renderer into a width × height surface; savePng writes it.
std::unique_ptr<Renderer> makeSurfaceRenderer(int width, int height, const RenderAssets& assets);
// Draws nothing; measures text with the real fonts.
std::unique_ptr<Renderer> makeNullRenderer(Vec2 size, const RenderAssets& assets);

}  // namespace rc
