/*
 * Builds the font and sprite libraries from the font file and asset directory.
 */
#include "platform/render/NullRenderer.h"

#include "platform/render/RenderBackends.h"

namespace rc {

NullRenderer::NullRenderer(Vec2 size, const RenderAssets& assets)
    : size_(size), fonts_(assets.fontFile), sprites_(assets.assetDir) {}

}  // namespace rc
