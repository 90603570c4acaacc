// The software renderer's kept copies: a turned, mirrored or scaled copy of a sprite that a frame draws again as
// the frame before did is made once, by SDL's own call, into a texture, and copied as it is from then on (SDL would
// make a temporary surface for it on every draw). Part of SdlRenderer (SdlRenderer.h).
#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/SoftwareTurn.h"

namespace rc {

size_t SdlRenderer::TurnedKeyHash::operator()(const TurnedKey& k) const {
  size_t h = std::hash<const void*>()(k.source);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<int>()(k.w));
  mix(std::hash<int>()(k.h));
  mix(std::hash<double>()(k.angle));
  mix(std::hash<float>()(k.centerX));
  mix(std::hash<float>()(k.centerY));
  mix(std::hash<int>()(k.flip));
  return h;
}

// A texture holding the copy SDL would make of `t` for `key`: its turned (or scaled) pixels, untinted and
// unblended, with room for any angle about the pivot. False when the renderer cannot make one.
bool SdlRenderer::makeKept(Texture& t, const TurnedKey& key, Turned& kept) {
  const bool scaledOnly = key.flip == kScaledOnly;
  const SDL_FPoint center{key.centerX, key.centerY};
  if (scaledOnly) {
    kept.w = key.w;
    kept.h = key.h;
  } else {
    // Room for the copy turned any way about its pivot, and two pixels to spare.
    const float cx = key.centerX, cy = key.centerY;
    const float radius = std::sqrt(std::max(cx * cx, (key.w - cx) * (key.w - cx)) +
                                   std::max(cy * cy, (key.h - cy) * (key.h - cy)));
    kept.offsetX = static_cast<int>(std::ceil(radius - cx)) + 2;
    kept.offsetY = static_cast<int>(std::ceil(radius - cy)) + 2;
    kept.w = kept.offsetX + static_cast<int>(std::ceil(cx + radius)) + 2;
    kept.h = kept.offsetY + static_cast<int>(std::ceil(cy + radius)) + 2;
  }
  // In the pixel format of SDL's own temporary copy, so that the copy to the screen is the same blit: the
  // sprite's format, but for a turned copy at another size than its texture's, which SDL scales into ARGB8888
  // before turning it.
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  int textureW = 0, textureH = 0;
  SDL_QueryTexture(t.texture, &format, nullptr, &textureW, &textureH);
  if (!scaledOnly && (textureW != key.w || textureH != key.h)) format = SDL_PIXELFORMAT_ARGB8888;
  kept.target = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, kept.w, kept.h);
  if (!kept.target || SDL_SetRenderTarget(renderer_, kept.target) != 0) {
    if (kept.target) SDL_DestroyTexture(kept.target);
    return false;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Unblended and untinted into a clear target, the target holds exactly SDL's turned (or scaled) pixels;
  // copied with the draw's tint and blend mode below, they land as SDL's own temporary copy would.
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(t.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(t.texture, &a);
  SDL_SetTextureColorMod(t.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.texture, 255);
  SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
  const SDL_FRect inside{static_cast<float>(kept.offsetX), static_cast<float>(kept.offsetY), static_cast<float>(key.w),
                         static_cast<float>(key.h)};
  if (scaledOnly) SDL_RenderCopyF(renderer_, t.texture, nullptr, &inside);
  else
    SDL_RenderCopyExF(renderer_, t.texture, nullptr, &inside, key.angle, &center,
                      static_cast<SDL_RendererFlip>(key.flip));
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureBlendMode(t.texture, t.blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(t.texture, r, g, b);
  SDL_SetTextureAlphaMod(t.texture, a);
  return true;
}

void SdlRenderer::drawKept(Texture& t, const SDL_FRect& dst, double angle, float centerX, float centerY, int flip) {
  // The software renderer places the copy at the draw's rectangle cut to whole pixels; the turned (or scaled)
  // pixels depend only on its size, the angle, the pivot and the mirroring, so a kept copy is moved by whole
  // pixels alone.
  const TurnedKey key{t.texture, static_cast<int>(dst.w), static_cast<int>(dst.h), angle, centerX, centerY, flip};
  const SDL_FPoint center{centerX, centerY};
  const bool scaledOnly = flip == kScaledOnly;
  auto direct = [&] {
    if (!scaledOnly && drawTurned(t, dst, angle, centerX, centerY, flip)) return;
    if (scaledOnly) SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
    else SDL_RenderCopyExF(renderer_, t.texture, nullptr, &dst, angle, &center, static_cast<SDL_RendererFlip>(flip));
  };
  auto it = turned_.find(key);
  if (it == turned_.end()) {
    const size_t hash = TurnedKeyHash()(key);
    Seen& seen = seen_[hash % seen_.size()];
    if (seen.hash == hash && seen.frame + 1 == frame_) {
      seen.frame = frame_;
      ++seen.streak;
    } else if (seen.hash != hash || seen.frame != frame_) {
      seen = {hash, frame_, 1};
    }
    // A copy SoftwareTurn makes costs no allocation, but making it kept does: it is kept only once it has held
    // still for a while (a link of a swinging chain rests for a frame or two now and then).
    const int needed = !scaledOnly && canTurn(t, dst, angle) ? kKeepTurnedAfter : 2;
    if (seen.streak < needed || key.w < 1 || key.h < 1) {
      direct();
      return;
    }
    Turned kept;
    if (!makeKept(t, key, kept)) {
      direct();
      return;
    }
    it = turned_.emplace(key, kept).first;
  }
  Turned& kept = it->second;
  kept.lastUsed = frame_;
  // A turned copy blends (its edges); a scaled one as its sprite does now.
  const bool blending = !scaledOnly || t.blending;
  if (kept.blending != blending || !kept.modeSet) {
    SDL_SetTextureBlendMode(kept.target, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    kept.blending = blending;
    kept.modeSet = true;
  }
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(t.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(t.texture, &a);
  SDL_SetTextureColorMod(kept.target, r, g, b);
  SDL_SetTextureAlphaMod(kept.target, a);
  const SDL_Rect at{static_cast<int>(dst.x) - kept.offsetX, static_cast<int>(dst.y) - kept.offsetY, kept.w, kept.h};
  SDL_RenderCopy(renderer_, kept.target, nullptr, &at);
}

bool SdlRenderer::canTurn(const Texture& t, const SDL_FRect& dst, double angle) const {
  // SDL turns the texture itself only when it is copied at its own size; a scaled copy is scaled first.
  return softwareTurns_ && t.pixels && t.blending && static_cast<int>(dst.w) == t.w && static_cast<int>(dst.h) == t.h &&
         SoftwareTurn::covers(angle);
}

bool SdlRenderer::drawTurned(Texture& t, const SDL_FRect& dst, double angle, float centerX, float centerY, int flip) {
  const SDL_FPoint center{centerX, centerY};
  if (!canTurn(t, dst, angle)) return false;
  const SoftwareTurn::Frame frame = SoftwareTurn::frame(t.w, t.h, angle, center);
  const SDL_Rect& r = frame.bounds;
  if (r.w < 1 || r.h < 1) return false;
  const Uint32 format = t.pixels->format->format;
  if (!turnScratch_ || scratchFormat_ != format || scratchW_ < r.w || scratchH_ < r.h) {
    // Grown to the largest turned copy so far: after the first frames, no texture is made.
    const int w = std::max(r.w, turnScratch_ && scratchFormat_ == format ? scratchW_ : 0);
    const int h = std::max(r.h, turnScratch_ && scratchFormat_ == format ? scratchH_ : 0);
    if (turnScratch_) SDL_DestroyTexture(turnScratch_);
    turnScratch_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!turnScratch_) return false;
    scratchW_ = w;
    scratchH_ = h;
    scratchFormat_ = format;
    SDL_SetTextureBlendMode(turnScratch_, SDL_BLENDMODE_BLEND);
  }
  const SDL_Rect area{0, 0, r.w, r.h};
  void* pixels = nullptr;
  int pitch = 0;
  // Locking waits for any queued copy of the scratch texture to be drawn first.
  if (SDL_LockTexture(turnScratch_, &area, &pixels, &pitch) != 0) return false;
  SoftwareTurn::turn(static_cast<const Uint8*>(t.pixels->pixels), t.w, t.h, t.pixels->pitch, frame, center,
                     (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, static_cast<Uint8*>(pixels),
                     pitch);
  SDL_UnlockTexture(turnScratch_);
  Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
  SDL_GetTextureColorMod(t.texture, &cr, &cg, &cb);
  SDL_GetTextureAlphaMod(t.texture, &ca);
  SDL_SetTextureColorMod(turnScratch_, cr, cg, cb);
  SDL_SetTextureAlphaMod(turnScratch_, ca);
  // Where SDL blits its own turned copy: the draw's rectangle cut to whole pixels, moved by the bounds.
  const SDL_Rect at{static_cast<int>(dst.x) + r.x, static_cast<int>(dst.y) + r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, turnScratch_, &area, &at);
  return true;
}

void SdlRenderer::dropTurned() {
  for (auto& [k, kept] : turned_) SDL_DestroyTexture(kept.target);
  turned_.clear();
}

}  // namespace rc
