/*
 * Builds the SDL and null renderers and hands them out as plain Renderer pointers, so callers need
 * not include the concrete classes; renderAssetsFor() gathers the settings they take from an
 * engine.
 */
#include "platform/render/RenderBackends.h"

#include "platform/core/Engine.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/SdlRenderer.h"

namespace rc {

RenderAssets renderAssetsFor(Engine& engine) {
  RenderAssets assets;
  assets.assetDir = engine.assetDir();
  std::string font = engine.project().setting("font");
  // "fonts/a.ttf" in asset folder "assets" becomes "assets/fonts/a.ttf". An empty setting stays
  // empty, which leaves the choice to fontconfig.
  if (!font.empty() && font.front() != '/') font = engine.assetDir() + "/" + font;
  assets.fontFile = font;
  assets.designSize = engine.project().referenceResolution;
  return assets;
}

std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window* window, const RenderAssets& assets) {
  return SdlRenderer::forWindow(window, assets);
}

std::unique_ptr<Renderer> prepareWindowRenderer(SDL_Window* window, const RenderAssets& assets) {
  return SdlRenderer::forWindowDetached(window, assets);
}

bool startWindowRenderer(Renderer& prepared) {
  // A renderer of another kind gives null here, and the result is false.
  auto* sdl = dynamic_cast<SdlRenderer*>(&prepared);
  return sdl && sdl->attachWindow();
}

std::unique_ptr<Renderer> makeSurfaceRenderer(int width, int height, const RenderAssets& assets) {
  return SdlRenderer::forSurface(width, height, assets);
}

std::unique_ptr<Renderer> makeNullRenderer(Vec2 size, const RenderAssets& assets) {
  return std::make_unique<NullRenderer>(size, assets);
}

}  // namespace rc
