#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/core/FileWrite.h"
#include "platform/core/Log.h"
#include "platform/render/RenderBackends.h"

namespace rc {

namespace {

// Clamping comes first, since a value outside 0..1 would wrap in eight bits; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }
SDL_Color toSdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// Untextured triangles in opaque colours, drawn unblended: SDL's software renderer blends each triangle through a
// temporary surface of its own, and an opaque colour blended is the colour itself (the same pixels).
void fillGeometry(SDL_Renderer* renderer, const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
  bool opaque = true;
  for (int i = 0; i < count && opaque; ++i) opaque = vertices[i].color.a == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(renderer, nullptr, vertices, count, indices, indexCount);
  if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Caches keep at least this many entries before they drop any, and drop only entries unused for a while.
constexpr size_t kSpriteSoftLimit = 512;
constexpr size_t kTextSoftLimit = 1024;
constexpr uint64_t kUnusedFrames = 120;
// Sprites up to this many pixels keep a copy of their raster for turned copies (SoftwareTurn): the limbs, links
// and props that turn; a background never does.
constexpr int kTurnedPixels = 256 * 256;

}  // namespace

// The design size is taken only when both sides are positive.
SdlRenderer::SdlRenderer(const RenderAssets& assets) : fonts_(assets.fontFile), spritesLib_(assets.assetDir) {
  if (assets.designSize.x > 0 && assets.designSize.y > 0) design_ = assets.designSize;
}

// Bars: the game's night blue, darkening away from the game with a thin light edge along it, so a window of
// another shape looks framed rather than cut.
constexpr Color kBarInner{0.16f, 0.19f, 0.25f, 1};
constexpr Color kBarOuter{0.07f, 0.08f, 0.12f, 1};
// The alpha below 1 lets the bar's gradient show through the edge, which relies on the blend mode
// set when the SDL renderer is made.
constexpr Color kBarEdge{0.95f, 0.77f, 0.31f, 0.55f};

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, const RenderAssets& assets) {
  std::unique_ptr<SdlRenderer> r = forWindowDetached(window, assets);
  if (!r->attachWindow()) return nullptr;
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindowDetached(SDL_Window* window, const RenderAssets& assets) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer(assets));
  r->window_ = window;
  const std::string folder = assets.rasterCache.empty() ? RasterCache::defaultFolder() : assets.rasterCache;
  if (!folder.empty()) {
    r->rasterCache_ = std::make_unique<RasterCache>(folder);
    r->raster_.setCache(r->rasterCache_.get());
  }
  return r;
}

bool SdlRenderer::attachWindow() {
  if (renderer_) return true;
  // SDL turns its draw batching off when a renderer is asked for by name (SDL_RENDER_DRIVER, which the program
  // sets itself on a machine without a GPU) in case the program also draws with the driver directly. Ours never
  // does; unbatched, every copy went straight into the GL driver, which allocated for each. The environment's
  // SDL_RENDER_BATCHING still wins.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    // No GPU (a virtual display): SDL's software renderer on the window surface, still vsync-paced by SDL.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    Log::error(std::string("render: no renderer for the window: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  outputHeight_ = size().y;
  return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forSurface(int width, int height, const RenderAssets& assets) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384) {
    Log::error("render: a " + std::to_string(width) + "x" + std::to_string(height) + " surface is not possible");
    return nullptr;
  }
  std::unique_ptr<SdlRenderer> r(new SdlRenderer(assets));
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    Log::error(std::string("render: no surface: ") + SDL_GetError());
    return nullptr;
  }
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    Log::error(std::string("render: no software renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  if (!assets.rasterCache.empty()) {
    r->rasterCache_ = std::make_unique<RasterCache>(assets.rasterCache);
    r->raster_.setCache(r->rasterCache_.get());
  }
  r->software_ = true;
  r->outputHeight_ = r->size().y;
  return r;
}

SdlRenderer::~SdlRenderer() {
  raster_.clear();
  if (rasterCache_) {
    rasterCache_->finishWrites();
    rasterCache_->trim(RasterCache::kDefaultMaxBytes);
  }
  clearCaches();
  if (turnScratch_) SDL_DestroyTexture(turnScratch_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::clearCaches() {
  dropTurned();
  for (auto& [k, t] : sprites_) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
  sprites_.clear();
  texts_.clear();
}

void SdlRenderer::rereadSprites() {
  rasteriseWaiting();  // the workers read the library's texts: they finish before those go
  for (auto& [k, t] : sprites_) SDL_DestroyTexture(t.texture);
  sprites_.clear();
  spritesLib_.forget();
}

Vec2 SdlRenderer::outputSize() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Finds the game's rectangle in output pixels, origin top-left. A 1000 × 800 output with a 1600 ×
// 900 design and no strip gives scale 0.625, so 1000 × 563 at y = 118, with bars of 118 and 119
// pixels. Without a design size the game takes everything above the strip.
Rect SdlRenderer::letterbox(Vec2 whole) const {
  // The strip is taken off the bottom first; the game fits what is left.
  float strip = std::clamp(std::round(reserved_), 0.0f, std::max(0.0f, whole.y - 1));
  Vec2 output{whole.x, whole.y - strip};
  if (design_.x <= 0 || design_.y <= 0 || output.x <= 0 || output.y <= 0) return Rect{0, 0, output.x, output.y};
  // Whole pixels, so the game's edge is crisp and the bars on either side differ by at most one pixel.
  float scale = std::min(output.x / design_.x, output.y / design_.y);
  float w = std::max(1.0f, std::round(design_.x * scale)), h = std::max(1.0f, std::round(design_.y * scale));
  return Rect{std::floor((output.x - w) / 2), std::floor((output.y - h) / 2), w, h};
}

Vec2 SdlRenderer::size() const {
  Rect area = letterbox(outputSize());
  return {area.w, area.h};
}

Rect SdlRenderer::gameArea() const { return letterbox(outputSize()); }

void SdlRenderer::reserveBottom(float pixels) { reserved_ = std::max(0.0f, pixels); }

Rect SdlRenderer::stripArea() const {
  Vec2 output = outputSize();
  // This must stay the same formula as in letterbox(), or the strip and the game's area would
  // overlap or leave a gap. With 120 reserved of 800, the strip starts at 680, where the game's
  // part ends.
  float strip = std::clamp(std::round(reserved_), 0.0f, std::max(0.0f, output.y - 1));
  return strip > 0 ? Rect{0, output.y - strip, output.x, strip} : Rect{};
}

void SdlRenderer::beginStrip() {
  if (recording_) {
    recorded_.beginStrip();
    return;
  }
  Rect strip = stripArea();
  if (strip.w <= 0 || strip.h <= 0) return;
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Rect vp{static_cast<int>(strip.x), static_cast<int>(strip.y), static_cast<int>(strip.w),
              static_cast<int>(strip.h)};
  SDL_RenderSetViewport(renderer_, &vp);
  outputHeight_ = strip.h;
}

void SdlRenderer::endStrip() {
  if (recording_) {
    recorded_.endStrip();
    return;
  }
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Rect vp{static_cast<int>(area_.x), static_cast<int>(area_.y), static_cast<int>(area_.w),
              static_cast<int>(area_.h)};
  SDL_RenderSetViewport(renderer_, &vp);
  outputHeight_ = area_.h;
}

void SdlRenderer::drawBars(const Rect& area, Vec2 output) {
  SDL_Color inner = toSdl(kBarInner), outer = toSdl(kBarOuter);
  auto band = [&](float x0, float y0, float x1, float y1, bool innerAtStart, bool vertical) {
    if (std::fabs(x1 - x0) < 1 || std::fabs(y1 - y0) < 1) return;
    SDL_Color a = innerAtStart ? inner : outer, b = innerAtStart ? outer : inner;
    // Corners 0..3: (x0,y0) (x1,y0) (x1,y1) (x0,y1); the gradient runs along x for side bars, y for top/bottom.
    SDL_Color c[4] = {a, vertical ? a : b, b, vertical ? b : a};
    SDL_Vertex v[4] = {
        {{x0, y0}, c[0], {0, 0}}, {{x1, y0}, c[1], {0, 0}}, {{x1, y1}, c[2], {0, 0}}, {{x0, y1}, c[3], {0, 0}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    fillGeometry(renderer_, v, 4, idx, 6);
  };
  float right = area.x + area.w, bottom = area.y + area.h;
  band(area.x, 0, 0, output.y, true, false);        // left: inner at the game's edge
  band(right, 0, output.x, output.y, true, false);  // right
  band(0, area.y, output.x, 0, true, true);         // top
  band(0, bottom, output.x, output.y, true, true);  // bottom
  SDL_Color e = toSdl(kBarEdge);
  SDL_SetRenderDrawColor(renderer_, e.r, e.g, e.b, e.a);
  if (area.x >= 2) {
    SDL_FRect l{area.x - 2, area.y, 2, area.h}, r{right, area.y, 2, area.h};
    SDL_RenderFillRectF(renderer_, &l);
    SDL_RenderFillRectF(renderer_, &r);
  }
  if (area.y >= 2) {
    SDL_FRect t{area.x, area.y - 2, area.w, 2}, b{area.x, bottom, area.w, 2};
    SDL_RenderFillRectF(renderer_, &t);
    SDL_RenderFillRectF(renderer_, &b);
  }
}

void SdlRenderer::beginFrame(Color background) {
  ++frame_;
  if (recording_) {
    // A frame that never ended (its draw threw): what it recorded is not drawn.
    recording_ = false;
    recorded_.clear();
    raster_.clear();
    waiting_.clear();
  }
  Vec2 output = outputSize();
  Rect area = letterbox(output);
  area_ = area;
  outputHeight_ = area.h;  // the window may have been resized
  clips_.clear();
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color c = toSdl(background);
  bool boxed = area.w < output.x || area.h < output.y - stripArea().h;
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  // The clear covers the whole output, the game area included; the bars go only outside it.
  SDL_RenderClear(renderer_);
  if (boxed) drawBars(area, Vec2{output.x, output.y - stripArea().h});
  // Every draw of the frame is relative to the game area.
  SDL_Rect vp{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w), static_cast<int>(area.h)};
  SDL_RenderSetViewport(renderer_, &vp);
}

void SdlRenderer::endFrame() {
  if (recording_) {
    recording_ = false;
    rasteriseWaiting();
    replaying_ = true;
    recorded_.replay(*this);
    replaying_ = false;
    recorded_.clear();
  } else if (!waiting_.empty()) {
    rasteriseWaiting();  // prefetched sprites this frame did not draw: cached for the frames that will
  }
  if (!clips_.empty()) {
    Log::warning("render: " + std::to_string(clips_.size()) +
                 " clip rectangle(s) still pushed at the end of the frame");
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  SDL_RenderPresent(renderer_);
  trimCaches();
}

void SdlRenderer::fillRect(const Rect& rect, Color color, float rotation) {
  if (recording_) {
    recorded_.fillRect(rect, color, rotation);
    return;
  }
  if (rect.w <= 0 || rect.h <= 0 || color.a <= 0) return;
  SDL_Color c = toSdl(color);
  if (rotation == 0) {
    SDL_FRect r{rect.x, flipY(rect.y + rect.h), rect.w, rect.h};
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  Vec2 center = rect.center();
  float rad = rotation * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
  Vec2 corners[4] = {
      {-rect.w / 2, -rect.h / 2}, {rect.w / 2, -rect.h / 2}, {rect.w / 2, rect.h / 2}, {-rect.w / 2, rect.h / 2}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p{center.x + corners[i].x * cs - corners[i].y * sn, center.y + corners[i].x * sn + corners[i].y * cs};
    v[i] = SDL_Vertex{{p.x, flipY(p.y)}, c, {0, 0}};
  }
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  fillGeometry(renderer_, v, 4, idx, 6);
}

int SdlRenderer::rasterWidth(float pixels) {
  // Up to 64 px in steps of 8, then steps of one eighth of the next lower power of two: about 12% at most,
  // so a sprite that grows smoothly is rasterised a few dozen times at most, and never looks blurred.
  int p = static_cast<int>(std::ceil(std::max(pixels, 1.0f)));
  if (p <= 64) return ((p + 7) / 8) * 8;
  int pow2 = 1;
  while (pow2 * 2 <= p) pow2 *= 2;
  // 100 pixels have pow2 64 and step 8, giving 104; 300 have pow2 256 and step 32, giving 320.
  int step = pow2 / 8;
  return ((p + step - 1) / step) * step;
}

namespace {

// Whether every pixel of a surface is fully opaque (a surface without alpha is).
bool opaqueSurface(SDL_Surface* s) {
  const Uint32 mask = s->format->Amask;
  if (mask == 0) return true;
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) return false;
  }
  return true;
}

}  // namespace

bool SdlRenderer::upload(SDL_Surface* surface, Texture& out, bool sprite,
                         const std::function<void(SDL_Surface*)>& handOn) {
  out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  out.w = surface->w;
  out.h = surface->h;
  out.opaque = opaqueSurface(surface);
  if (out.texture && sprite && software_ && surface->w * surface->h <= kTurnedPixels) {
    // The texture's pixels as SDL converted them for it: what SDL's own turned copy would read.
    Uint32 format = 0;
    SDL_QueryTexture(out.texture, &format, nullptr, nullptr, nullptr);
    // SDL turns a texture of another layout through a converted copy, which SoftwareTurn does not make.
    if (SDL_BYTESPERPIXEL(format) == 4 && SDL_PIXELLAYOUT(format) == SDL_PACKEDLAYOUT_8888 &&
        SDL_ISPIXELFORMAT_ALPHA(format))
      if (SDL_Surface* same = SDL_ConvertSurfaceFormat(surface, format, 0))
        out.pixels = std::shared_ptr<SDL_Surface>(same, SDL_FreeSurface);
  }
  if (handOn) handOn(surface);
  else SDL_FreeSurface(surface);
  if (!out.texture) return false;
  SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  out.blending = true;
  out.lastUsed = frame_;
  return true;
}

// Picks the raster size for a draw, or returns false when the sprite has no size. A 100 × 50
// sprite drawn at 300 × 100 needs scale 3, so width 300 rounds up to 320 and the height follows as
// 160.
bool SdlRenderer::rasterSize(std::string_view name, float pixelWidth, float pixelHeight, int& w, int& h) {
  Vec2 natural = spritesLib_.size(name);
  if (natural.x <= 0 || natural.y <= 0) return false;
  // Rasterise so that the larger stretch fits: the texture is then only ever scaled down.
  float scale = std::max(pixelWidth / natural.x, pixelHeight / natural.y);
  // Past the cap of 4096 a larger draw stretches the texture instead.
  w = std::min(rasterWidth(natural.x * scale), 4096);
  h = std::max(1, static_cast<int>(std::ceil(w * natural.y / natural.x)));
  return true;
}

bool SdlRenderer::hasAnyRaster(std::string_view name) const {
  auto it = sprites_.lower_bound(std::pair<std::string_view, int>(name, 0));
  if (it != sprites_.end() && it->first.first == name) return true;
  for (const Waiting& s : waiting_)
    if (s.name == name) return true;
  return false;
}

bool SdlRenderer::chooseRaster(std::string_view name, float pixelWidth, float pixelHeight, int& w, int& h,
                               bool& exact) {
  exact = false;
  if (!rasterSize(name, pixelWidth, pixelHeight, w, h)) return false;
  // Exactly the draw's size when that keeps the sprite's shape (its height follows from its width as the grid's
  // rasters do), so that the copy is not scaled at all.
  const Vec2 natural = spritesLib_.size(name);
  const int ew = std::max(1, static_cast<int>(std::lround(pixelWidth)));
  const int eh = std::max(1, static_cast<int>(std::lround(pixelHeight)));
  if (ew > 4096 || eh != std::max(1, static_cast<int>(std::ceil(ew * natural.y / natural.x)))) return true;
  if (ew == w || cachedSprite(name, ew) || !hasAnyRaster(name)) {
    w = ew;
    h = eh;
    exact = true;
  }
  return true;
}

// Name and width are enough as a key, since rasterSize() derives the height from the width. A hit
// renews the entry's stamp and so keeps it from being trimmed.
SdlRenderer::Texture* SdlRenderer::cachedSprite(std::string_view name, int w) {
  auto it = sprites_.find(std::pair<std::string_view, int>(name, w));
  if (it == sprites_.end()) return nullptr;
  it->second.lastUsed = frame_;
  return &it->second;
}

SdlRenderer::Texture* SdlRenderer::spriteTexture(std::string_view name, int w, int h) {
  if (Texture* t = cachedSprite(name, w)) return t;
  SDL_Surface* s = rasteriseNow(name, w, h);
  if (!s) return nullptr;
  Texture t;
  if (!upload(s, t, true)) {
    Log::error("sprite: no texture for '" + std::string(name) + "': " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  return &sprites_.emplace(std::make_pair(std::string(name), w), t).first->second;
}

SDL_Surface* SdlRenderer::rasteriseNow(std::string_view name, int w, int h) {
  const std::string* svg = rasterCache_ ? spritesLib_.source(name) : nullptr;
  if (!svg) return spritesLib_.rasterise(name, w, h);
  if (SDL_Surface* kept = rasterCache_->load(*svg, w, h)) {
    ++keptSprites_;
    return kept;
  }
  SDL_Surface* s = spritesLib_.rasterise(name, w, h);
  if (s) rasterCache_->store(*svg, w, h, *s);
  return s;
}

void SdlRenderer::rasteriseWaiting() {
  std::deque<SpriteBatchRaster::Job>& jobs = raster_.finish();
  for (size_t i = 0; i < jobs.size() && i < waiting_.size(); ++i) {
    const Waiting& s = waiting_[i];
    SpriteBatchRaster::Job& job = jobs[i];
    if (!job.result) {
      if (job.svg) spritesLib_.markBroken(s.name, job.error);
      continue;
    }
    Texture t;
    SDL_Surface* surface = std::exchange(job.result, nullptr);
    // A new raster goes to the cache's writer once uploaded, off the first frame's path.
    std::function<void(SDL_Surface*)> keep;
    if (rasterCache_ && !job.kept && job.svg)
      keep = [&](SDL_Surface* done) { rasterCache_->storeLater(*job.svg, s.w, s.h, done); };
    if (!upload(surface, t, true, keep)) {
      Log::error("sprite: no texture for '" + s.name + "': " + SDL_GetError());
      continue;
    }
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    sprites_.emplace(std::make_pair(s.name, s.w), t);
    ++batchedSprites_;
    if (job.kept) ++keptSprites_;
  }
  raster_.clear();
  waiting_.clear();
}

// True means the sprite is cached, waiting or newly queued; false means it has no source to draw
// from. Checking the waiting list keeps a sprite drawn many times in one frame from being
// rasterised more than once at the same width.
bool SdlRenderer::startRaster(std::string_view name, int w, int h) {
  if (cachedSprite(name, w)) return true;
  for (const Waiting& s : waiting_)
    if (s.w == w && s.name == name) return true;
  const std::string* svg = spritesLib_.source(name);
  if (!svg) return false;
  waiting_.push_back({std::string(name), w, h});
  raster_.add(svg, w, h);
  return true;
}

void SdlRenderer::prefetchSprite(std::string_view sprite, float pixelWidth, float pixelHeight) {
  int w = 0, h = 0;
  bool exact = false;
  if (!batching_ || pixelWidth <= 0 || pixelHeight <= 0 || !chooseRaster(sprite, pixelWidth, pixelHeight, w, h, exact))
    return;
  startRaster(sprite, w, h);
}

void SdlRenderer::drawSprite(const SpriteDraw& d) {
  if (d.dest.w == 0 || d.dest.h == 0 || d.tint.a <= 0) return;
  float w = std::fabs(d.dest.w), h = std::fabs(d.dest.h);
  int rw = 0, rh = 0;
  bool exact = false;
  if (!chooseRaster(d.sprite, w, h, rw, rh, exact)) return;
  Texture* t = recording_ ? nullptr : cachedSprite(d.sprite, rw);
  if (!t && batching_ && !replaying_) {
    // Not rasterised yet: from here on the frame is recorded, and this sprite waits with the others for its end.
    if (!recording_) {
      recording_ = true;
      ++recordedFrames_;
    }
    if (!startRaster(d.sprite, rw, rh)) return;  // broken since its size was read: nothing to draw
    recorded_.sprite(d);
    return;
  }
  if (!t) t = spriteTexture(d.sprite, rw, rh);
  if (!t) return;
  SDL_Color c = toSdl(d.tint);
  SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t->texture, c.a);
  // A raster of exactly the draw's size is copied at its own size, so that SDL does not scale it.
  if (exact) {
    w = static_cast<float>(t->w);
    h = static_cast<float>(t->h);
  }
  SDL_FRect dst{d.dest.x, flipY(d.dest.y + h), w, h};
  SDL_FPoint center{d.pivot.x * w, (1 - d.pivot.y) * h};
  int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
  const bool plain = flip == 0 && std::fabs(std::remainder(d.rotation, 360.0f)) < 1e-3f;
  // An opaque raster under an opaque tint, copied unturned, covers what is behind it: copied, not blended (the
  // same pixels). Turned, its edges are blended.
  const bool blending = !(plain && t->opaque && c.a == 255);
  if (blending != t->blending) {
    SDL_SetTextureBlendMode(t->texture, blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    t->blending = blending;
  }
  if (plain) {
    // SDL's software renderer scales a blended or tinted copy smoothly into a temporary surface first, and then
    // copies that; so it does for any copy that crosses the output's edge. A copy cut by the clip rectangle
    // instead is scaled from the part of the sprite that shows, which a kept copy would not match: drawn as it is.
    if (software_ && (static_cast<int>(dst.w) != t->w || static_cast<int>(dst.h) != t->h) &&
        (crossesEdge(dst) || insideClip(dst))) {
      drawKept(*t, dst, 0, 0, 0, kScaledOnly);
      return;
    }
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
    return;
  }
  // SDL turns clockwise in its y-down space, which is counter-clockwise in ours once flipped; hence the sign.
  if (software_) {
    drawKept(*t, dst, -d.rotation, center.x, center.y, flip);
    return;
  }
  SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, -d.rotation, &center, static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderer::insideClip(const SDL_FRect& dst) const {
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
  const int right = x + static_cast<int>(dst.w), bottom = y + static_cast<int>(dst.h);
  if (x < 0 || y < 0 || right > viewport.w || bottom > viewport.h) return false;
  if (!SDL_RenderIsClipEnabled(renderer_)) return true;
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  return x >= clip.x && y >= clip.y && right <= clip.x + clip.w && bottom <= clip.y + clip.h;
}

bool SdlRenderer::crossesEdge(const SDL_FRect& dst) const {
  // As SDL's software renderer tests it: the rectangle cut to whole pixels, in the viewport, against the output.
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const int x = static_cast<int>(dst.x) + viewport.x, y = static_cast<int>(dst.y) + viewport.y;
  return x < 0 || y < 0 || x + static_cast<int>(dst.w) > outW || y + static_cast<int>(dst.h) > outH;
}

void SdlRenderer::drawPolyline(std::span<const Vec2> points, float width, std::span<const Color> colors) {
  if (recording_) {
    recorded_.polyline(points, width, colors);
    return;
  }
  size_t n = points.size();
  if (n < 2 || width <= 0 || colors.empty()) return;
  auto colorAt = [&](size_t i) { return toSdl(colors.size() == n ? colors[i] : colors[0]); };
  float half = width / 2;
  std::vector<SDL_Vertex>& verts = polylineVertices_;
  std::vector<int>& idx = polylineIndices_;
  verts.clear();
  idx.clear();
  auto dirOf = [&](size_t a, size_t b) { return (points[b] - points[a]).normalized(); };
  for (size_t i = 0; i < n; ++i) {
    Vec2 dPrev = i > 0 ? dirOf(i - 1, i) : Vec2{};
    Vec2 dNext = i + 1 < n ? dirOf(i, i + 1) : Vec2{};
    Vec2 tangent = (dPrev + dNext).normalized();
    if (tangent.lengthSquared() == 0)
      tangent = dNext.lengthSquared() > 0 ? dNext : (dPrev.lengthSquared() > 0 ? dPrev : Vec2{1, 0});
    Vec2 normal{-tangent.y, tangent.x};
    // Miter join: stretch the offset so that both segments keep their width, within a limit for sharp turns.
    Vec2 segNormal = dNext.lengthSquared() > 0 ? Vec2{-dNext.y, dNext.x} : Vec2{-dPrev.y, dPrev.x};
    float cosHalf = Vec2::dot(normal, segNormal);
    float len = half / std::max(std::fabs(cosHalf), 0.25f);
    Vec2 a = points[i] + normal * len, b = points[i] - normal * len;
    SDL_Color c = colorAt(i);
    verts.push_back(SDL_Vertex{{a.x, flipY(a.y)}, c, {0, 0}});
    verts.push_back(SDL_Vertex{{b.x, flipY(b.y)}, c, {0, 0}});
    if (i + 1 < n) {
      int k = static_cast<int>(i * 2);
      idx.insert(idx.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
    }
  }
  fillGeometry(renderer_, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

SdlRenderer::Texture* SdlRenderer::textTexture(const std::string& line, int px, bool bold, bool outline) {
  std::string& key = textKey_;  // reused: a cache hit builds no string
  key.clear();
  char size[16];
  auto [end, ec] = std::to_chars(size, size + sizeof size, px);
  key.append(size, end);
  key += bold ? 'b' : 'r';
  key += outline ? 'o' : 'f';
  key += line;
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  SDL_Surface* s = fonts_.renderLine(line, px, bold);
  if (!s) return nullptr;
  Texture t;
  if (!upload(s, t)) return nullptr;
  return &texts_.emplace(key, t).first->second;
}

TextLayout SdlRenderer::measureText(std::string_view utf8, float boxWidth, const TextStyle& style) {
  return fonts_.layout(utf8, boxWidth, style);
}

void SdlRenderer::drawText(std::string_view utf8, const Rect& box, const TextStyle& style) {
  if (recording_) {
    recorded_.text(utf8, box, style);
    return;
  }
  if (utf8.empty() || (style.color.a <= 0 && (!style.outline || style.outlineColor.a <= 0))) return;
  const TextLayout& lay = fonts_.layout(utf8, box.w, style);
  if (lay.lines.empty() || lay.lineHeight <= 0) return;
  size_t count = lay.lines.size();
  if (style.clipVertical)
    count = std::min(count, static_cast<size_t>(std::max(0.0f, std::floor(box.h / lay.lineHeight + 1e-3f))));
  if (count == 0) return;
  float blockH = lay.lineHeight * static_cast<float>(count);
  int column = static_cast<int>(style.align) % 3, row = static_cast<int>(style.align) / 3;
  float top = row == 0 ? box.y + box.h : row == 1 ? box.y + (box.h + blockH) / 2 : box.y + blockH;
  int px = FontLibrary::pixelSizeOf(style);
  // The outline's copies have a texture of their own: one texture tinted two ways in turn would have SDL's
  // software renderer work out its blit again (and allocate) at every change of tint.
  auto drawPass = [&](Color color, Vec2 offset, bool outline) {
    SDL_Color c = toSdl(color);
    for (size_t i = 0; i < count; ++i) {
      if (lay.lines[i].empty()) continue;
      Texture* t = textTexture(lay.lines[i], px, style.bold, outline);
      if (!t) continue;
      float lw = static_cast<float>(t->w);
      float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - lw) / 2 : box.x + box.w - lw;
      float lineTop = top - lay.lineHeight * static_cast<float>(i);
      // Centre the rendered glyph row in its line slot (they differ when lineSpacing != 1).
      float slotPad = (lay.lineHeight - static_cast<float>(t->h)) / 2;
      SDL_FRect dst{std::round(x + offset.x), std::round(flipY(lineTop - slotPad) - offset.y), lw,
                    static_cast<float>(t->h)};
      SDL_SetTextureColorMod(t->texture, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(t->texture, c.a);
      SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
    }
  };
  if (style.outline && style.outlineColor.a > 0) {
    Vec2 o = style.outlineOffset;
    for (Vec2 d : {Vec2{o.x, o.y}, Vec2{o.x, -o.y}, Vec2{-o.x, o.y}, Vec2{-o.x, -o.y}})
      drawPass(style.outlineColor, d, true);
  }
  if (style.color.a > 0) drawPass(style.color, {}, false);
}

void SdlRenderer::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& r = clips_.back();
  SDL_Rect sr{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(flipY(r.y + r.h))),
              static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
  if (sr.w <= 0 || sr.h <= 0) {
    // SDL treats an empty clip rectangle as "no clip"; a one-pixel rectangle off screen clips everything.
    sr = SDL_Rect{-2, -2, 1, 1};
  }
  SDL_RenderSetClipRect(renderer_, &sr);
}

void SdlRenderer::pushClip(const Rect& rect) {
  if (recording_) {
    recorded_.pushClip(rect);
    return;
  }
  Rect r = rect;
  // The stack stores intersections, so its top alone is the clip in force and popping restores the
  // one before. (0, 0, 100, 100) then (50, 50, 100, 100) stores (50, 50, 50, 50); rectangles that
  // do not meet store a zero size, which applyClip() turns into clipping everything.
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
    float x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
    r = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(r);
  applyClip();
}

void SdlRenderer::popClip() {
  if (recording_) {
    recorded_.popClip();
    return;
  }
  if (clips_.empty()) {
    Log::warning("render: popClip without a pushed clip rectangle");
    return;
  }
  clips_.pop_back();
  applyClip();
}

Vec2 SdlRenderer::spriteSize(std::string_view sprite) { return spritesLib_.size(sprite); }

bool SdlRenderer::savePng(const std::string& path) {
  if (!surface_) {
    Log::error("render: only the screenshot renderer can write a PNG");
    return false;
  }
  SDL_RenderFlush(renderer_);
  // Encoded in memory first, then written by the program's one file writer: a failed write leaves the old
  // picture as it was and is reported, never half a file.
  std::string png;
  SDL_RWops* sink = SDL_AllocRW();
  if (!sink) {
    Log::error("render: could not write '" + path + "': " + SDL_GetError());
    return false;
  }
  sink->type = SDL_RWOPS_UNKNOWN;
  sink->hidden.unknown.data1 = &png;
  sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  // The encoder only appends; asked for anything else, the sink says it cannot.
  sink->size = [](SDL_RWops* rw) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
  };
  sink->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    const auto end = static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    return (whence == RW_SEEK_END || whence == RW_SEEK_CUR) && offset == 0 ? end : -1;
  };
  sink->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  sink->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  if (IMG_SavePNG_RW(surface_, sink, 1) != 0) {
    Log::error("render: could not encode '" + path + "': " + IMG_GetError());
    return false;
  }
  if (Result<void> written = writeFileReplacing(path, png); !written) {
    Log::error("render: " + written.error().text());
    return false;
  }
  return true;
}

void SdlRenderer::trimCaches() {
  auto trim = [this](auto& cache, size_t limit) {
    if (cache.size() <= limit) return false;
    bool dropped = false;
    for (auto it = cache.begin(); it != cache.end();) {
      if (frame_ - it->second.lastUsed > kUnusedFrames) {
        SDL_DestroyTexture(it->second.texture);
        it = cache.erase(it);
        dropped = true;
      } else {
        ++it;
      }
    }
    return dropped;
  };
  // A kept turned copy names its sprite's texture, whose address a new texture may take.
  if (trim(sprites_, kSpriteSoftLimit)) dropTurned();
  trim(texts_, kTextSoftLimit);
  if (frame_ % kUnusedFrames == 0) {
    for (auto it = turned_.begin(); it != turned_.end();) {
      if (frame_ - it->second.lastUsed > kUnusedFrames) {
        SDL_DestroyTexture(it->second.target);
        it = turned_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace rc
