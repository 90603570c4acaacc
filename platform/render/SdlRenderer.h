#pragma once
// SdlRenderer: the Renderer over an SDL_Renderer — the window's accelerated one or the software one that
// draws into an owned SDL_Surface (screenshots). Both go through exactly this code. Private to platform/render;
// made by makeWindowRenderer / makeSurfaceRenderer.
//
// Caches: sprite textures by (name, rasterised width) and text-line textures by (text, pixel size, weight, fill or
// outline).
// Entries unused for a while are dropped once a cache grows past its soft limit.
//
// Raster sizes: a sprite is rasterised at exactly its size on screen the first time it is drawn (then copied
// unscaled, as a fixed-size sprite always is); another size of the same sprite is rasterised on a coarser grid
// (rasterWidth), so that a sprite that grows smoothly reuses a few textures. A sprite whose raster is fully
// opaque is copied without blending while its tint is opaque.
//
// SDL's software renderer makes temporary surfaces for every turned or mirrored copy, and for every scaled copy
// that blends or is tinted (all of ours). There, such a copy drawn the same way (sprite, size, angle, pivot, mirroring) on two
// frames in a row is kept as a texture of its own, made once by that same SDL call, and copied as it is from then
// on: the same pixels, without the temporaries.
//
// A frame that draws sprites not rasterised yet (the first frame of a scene) is drawn in two steps: from the
// first such sprite on, its draws are recorded while each missing sprite is rasterised on a worker thread
// (SpriteBatchRaster) from the moment it is met; at endFrame the renderer waits for them, uploads them and
// replays the recorded draws in order before the present. A frame whose sprites are all cached draws straight
// through, as before.
//
// Rasters are kept between launches in a RasterCache folder (the window's: the XDG cache; a surface's: only the one
// RenderAssets names), read on the workers in place of rasterising; the folder is trimmed when the renderer goes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawRecording.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/RasterCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteBatchRaster.h"
#include "platform/render/SpriteLibrary.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace rc {

struct RenderAssets;

class SdlRenderer : public Renderer {
public:
  // On a window: the renderer draws on it; the window must outlive this.
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, const RenderAssets& assets);
  // The same in two steps: the renderer's own parts now (fonts, sprites, the sprite workers: prefetchSprite
  // works at once), SDL's renderer on the window at attachWindow() (with a GL driver, the slow part). Nothing
  // but prefetchSprite, spriteSize and measureText may be called before attachWindow succeeded.
  static std::unique_ptr<SdlRenderer> forWindowDetached(SDL_Window* window, const RenderAssets& assets);
  bool attachWindow();
  // Into an owned width × height surface with SDL's software renderer.
  static std::unique_ptr<SdlRenderer> forSurface(int width, int height, const RenderAssets& assets);
  ~SdlRenderer() override;

  Vec2 size() const override;
  Rect gameArea() const override;
  void reserveBottom(float pixels) override;
  Rect stripArea() const override;
  void beginStrip() override;
  void endStrip() override;
  void beginFrame(Color background) override;
  void endFrame() override;
  void fillRect(const Rect& rect, Color color, float rotation = 0) override;
  void drawSprite(const SpriteDraw& draw) override;
  void drawPolyline(std::span<const Vec2> points, float width, std::span<const Color> colors) override;
  void drawText(std::string_view utf8, const Rect& box, const TextStyle& style) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;
  TextLayout measureText(std::string_view utf8, float boxWidth, const TextStyle& style) override;
  Vec2 spriteSize(std::string_view sprite) override;
  bool savePng(const std::string& path) override;
  void prefetchSprite(std::string_view sprite, float pixelWidth, float pixelHeight) override;
  void rereadSprites() override;

  // Cache sizes, for benchmarks and tests.
  size_t spriteTextureCount() const { return sprites_.size(); }
  size_t textTextureCount() const { return texts_.size(); }
  size_t keptCopyCount() const { return turned_.size(); }
  void clearCaches();
  // Whether missing sprites wait for the end of the frame to be rasterised together (the default), or are
  // rasterised at their draw, one after the other. For tests and benchmarks that compare the two.
  void setBatchRasterising(bool on) { batching_ = on; }
  // Whether a turned copy that is not kept is made by SoftwareTurn (the default) or by SDL's own call, with its
  // temporary surfaces. For tests that compare the two.
  void setSoftwareTurns(bool on) { softwareTurns_ = on; }
  // How many frames were drawn in two steps, and how many sprites were rasterised in batches, so far.
  uint64_t recordedFrames() const { return recordedFrames_; }
  uint64_t batchedSprites() const { return batchedSprites_; }
  // How many sprites came from rasters kept by an earlier launch, so far.
  uint64_t keptSprites() const { return keptSprites_; }
  // Sprites being rasterised for the frame (or prefetched), not yet uploaded.
  size_t waitingSprites() const { return waiting_.size(); }
  FontLibrary& fonts() { return fonts_; }
  // The raster width used for a sprite drawn `pixels` wide (sizes are bucketed so that small changes of
  // scale reuse one texture).
  static int rasterWidth(float pixels);

private:
  SdlRenderer(const RenderAssets& assets);
  struct Texture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    bool opaque = false;   // every pixel of the raster is opaque
    bool blending = true;  // the texture's blend mode now
    // The raster in the texture's own pixel format, kept for a small sprite on the software renderer so that its
    // turned copies are made without SDL's temporary surfaces (SoftwareTurn); null otherwise.
    std::shared_ptr<SDL_Surface> pixels;
  };
  // A turned, mirrored or edge-crossing scaled copy as SDL's software renderer draws it, kept (see above). `offsetX/Y` is where the
  // copy's unturned rectangle lies inside `target`.
  struct TurnedKey {
    SDL_Texture* source = nullptr;
    int w = 0, h = 0;
    double angle = 0;
    float centerX = 0, centerY = 0;
    int flip = 0;
    bool operator==(const TurnedKey&) const = default;
  };
  struct TurnedKeyHash {
    size_t operator()(const TurnedKey& k) const;
  };
  struct Turned {
    SDL_Texture* target = nullptr;
    int offsetX = 0, offsetY = 0, w = 0, h = 0;
    uint64_t lastUsed = 0;
    bool blending = true, modeSet = false;
  };
  // The `flip` of a kept copy that is scaled, not turned (one that crosses the output's edge).
  static constexpr int kScaledOnly = -1;
  // Turns a surface into a blending texture, taking the surface: freed either way, or given to `handOn` when there
  // is one. A sprite on the software renderer keeps a copy (out.pixels). False when SDL refuses.
  bool upload(SDL_Surface* surface, Texture& out, bool sprite = false,
              const std::function<void(SDL_Surface*)>& handOn = {});
  // A turned copy that is not kept, made by SoftwareTurn into a scratch texture and copied as SDL copies its own
  // turned copy; false when SDL must draw it (a scaled or square-angled copy, a large sprite).
  bool drawTurned(Texture& t, const SDL_FRect& dst, double angle, float centerX, float centerY, int flip);
  bool canTurn(const Texture& t, const SDL_FRect& dst, double angle) const;
  // Frames in a row a copy SoftwareTurn can make is drawn the same way before it is kept.
  static constexpr int kKeepTurnedAfter = 8;
  // The raster size of a sprite drawn pixelWidth × pixelHeight on the grid (rasterWidth); false for a missing
  // or broken sprite.
  bool rasterSize(std::string_view name, float pixelWidth, float pixelHeight, int& w, int& h);
  // The raster a draw of pixelWidth × pixelHeight uses: one at exactly that size (`exact`, w × h the rounded
  // draw size) when it is cached, or when the sprite has no raster at all yet and keeps its authored shape;
  // else the grid's. False for a missing or broken sprite.
  bool chooseRaster(std::string_view name, float pixelWidth, float pixelHeight, int& w, int& h, bool& exact);
  bool hasAnyRaster(std::string_view name) const;
  // Draws a turned or mirrored copy, or with flip kScaledOnly a scaled one (software renderer): from the kept
  // texture when there is one.
  void drawKept(Texture& t, const SDL_FRect& dst, double angle, float centerX, float centerY, int flip);
  bool makeKept(Texture& t, const TurnedKey& key, Turned& kept);
  // Whether a copy to `dst` reaches past the output's edge (where SDL scales through a temporary surface).
  bool crossesEdge(const SDL_FRect& dst) const;
  // Whether a copy to `dst` lies inside the viewport and the clip rectangle (so that SDL does not cut it).
  bool insideClip(const SDL_FRect& dst) const;
  void dropTurned();
  Texture* cachedSprite(std::string_view name, int w);
  Texture* spriteTexture(std::string_view name, int w, int h);
  // A sprite's raster from the cache, else rasterised (and kept); null for a missing or broken sprite.
  SDL_Surface* rasteriseNow(std::string_view name, int w, int h);
  // Rasterises the sprites the recording frame asked for and puts them in the cache.
  void rasteriseWaiting();
  // Starts rasterising a sprite that has no texture and is not waiting yet; false for a broken one.
  bool startRaster(std::string_view name, int w, int h);
  Texture* textTexture(const std::string& line, int px, bool bold, bool outline);
  void applyClip();
  void trimCaches();
  // The game area inside the output for the current output size (the whole output unless letterboxed).
  Rect letterbox(Vec2 output) const;
  Vec2 outputSize() const;
  void drawBars(const Rect& area, Vec2 output);
  float flipY(float y) const { return outputHeight_ - y; }

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // owned in surface mode
  SDL_Renderer* renderer_ = nullptr;
  float outputHeight_ = 0;  // of the game area: draws are relative to it
  Vec2 design_{0, 0};       // the designed shape to letterbox to; (0, 0) none
  float reserved_ = 0;      // window pixels kept free at the bottom for a ScreenStrip
  Rect area_{};             // this frame's game area (output pixels, origin top-left)
  FontLibrary fonts_;
  SpriteLibrary spritesLib_;
  // Sprite textures by (name, raster width); looked up by a string_view name, so a draw builds no key string.
  struct SpriteKeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const int c = std::string_view(a.first).compare(std::string_view(b.first));
      return c < 0 || (c == 0 && a.second < b.second);
    }
  };
  std::map<std::pair<std::string, int>, Texture, SpriteKeyLess> sprites_;
  std::unordered_map<std::string, Texture> texts_;
  bool software_ = false;  // SDL's software renderer draws (a window without GPU, or a surface)
  std::unordered_map<TurnedKey, Turned, TurnedKeyHash> turned_;
  // Which turned copies were drawn on which frame, by the key's hash: a copy is kept once it repeats.
  struct Seen {
    size_t hash = 0;
    uint64_t frame = 0;
    int streak = 0;  // frames in a row up to `frame`
  };
  std::vector<Seen> seen_ = std::vector<Seen>(1024);
  std::vector<Rect> clips_;
  uint64_t frame_ = 0;
  // The scratch texture SoftwareTurn's copies go through (streaming; grown as needed, in the sprites' format).
  SDL_Texture* turnScratch_ = nullptr;
  int scratchW_ = 0, scratchH_ = 0;
  uint32_t scratchFormat_ = 0;
  // Working buffers kept between draws, so that a steady frame allocates nothing for them.
  std::vector<SDL_Vertex> polylineVertices_;
  std::vector<int> polylineIndices_;
  std::string textKey_;
  // The two-step frame: its draws so far and the sprites it waits for.
  struct Waiting {
    std::string name;
    int w = 0, h = 0;
  };
  bool batching_ = true;
  bool softwareTurns_ = true;
  bool recording_ = false;
  bool replaying_ = false;
  DrawRecording recorded_;
  std::vector<Waiting> waiting_;              // in the order of raster_'s jobs
  std::unique_ptr<RasterCache> rasterCache_;  // null: none; outlives raster_, whose workers use it
  SpriteBatchRaster raster_;
  uint64_t recordedFrames_ = 0;
  uint64_t batchedSprites_ = 0;
  uint64_t keptSprites_ = 0;
};

}  // namespace rc
