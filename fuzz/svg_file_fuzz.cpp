// Any bytes as a sprite (assets/sprites/Fuzz.svg), read by the sprite library the renderers use: refused with
// one log line (not an SVG with a size, too large a file or declared size, a drawing beyond the cost limits) or
// rasterised at its own size and at drawing sizes up to beyond the cap — within the limits, whatever the file
// declares. The parser and rasteriser (third_party/nanosvg) are compiled in, so the sanitizers see into them.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzWorld.h"
#include "platform/render/SpriteLibrary.h"

using rc::fuzz::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorld::quiet();
  FuzzWorld::write(FuzzWorld::scratchAssets() / "sprites" / "Fuzz.svg",
                   std::string_view(reinterpret_cast<const char*>(data), size));
  rc::SpriteLibrary sprites(FuzzWorld::scratchAssets().string());
  const rc::Vec2 natural = sprites.size("Fuzz");
  if (natural.x > 2048 || natural.y > 2048) std::abort();  // the declared size is capped
  if (natural.x <= 0) return 0;
  const int sizes[][2] = {{static_cast<int>(natural.x), static_cast<int>(natural.y)}, {1, 1}, {37, 5}, {9000, 3}};
  for (const auto& wh : sizes) {
    SDL_Surface* s = sprites.rasterise("Fuzz", wh[0], wh[1]);
    if (s && (s->w > 4096 || s->h > 4096)) std::abort();  // so is the drawing size
    if (s) SDL_FreeSurface(s);
  }
  return 0;
}
