#pragma once
// Graphics: the rendering service. Owns the Renderer (window, surface or null) and, in the frame's draw phase,
// draws the world as the main camera sees it — every active sprite renderer, polyline drawer and particle effect,
// by sort order (then creation order) — and then the overlays (the UI's canvases) on top, by overlay order.
//
// Installed by installPlatformServices: headless it holds a null renderer; the program may swap in another
// (useRenderer) before the first frame, e.g. a surface renderer for `ricochet shot`. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Service.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenStrip.h"

namespace rc {

class Engine;
class Camera;
class Component;

class Graphics : public Service {
public:
  explicit Graphics(std::unique_ptr<Renderer> renderer);
  ~Graphics() override;

  Renderer& renderer() { return *renderer_; }
  // Replaces the renderer (and the engine's screen size follows its size at the next draw).
  void useRenderer(std::unique_ptr<Renderer> renderer);

  // Something drawn after the world, in screen pixels: `order` lower first (the UI registers one that draws
  // every canvas by sorting order). Returns an id for removeOverlay. The callback must not add or remove
  // overlays while it runs.
  using Overlay = std::function<void(Engine&, Renderer&)>;
  int addOverlay(int order, Overlay draw);
  void removeOverlay(int id);
  // The strip along the bottom of the window (the desktop host console), or null for none. Not owned: the
  // strip's owner clears it before it goes.
  void setStrip(ScreenStrip* strip) { strip_ = strip; }
  ScreenStrip* strip() const { return strip_; }

  // Advances animators and particle effects by the frame's game time.
  void animate(Engine& engine) override;
  // beginFrame (clear to the main camera's background), the world, the overlays, endFrame.
  void draw(Engine& engine) override;

  // Draws only the world part onto the current frame (used by draw; exposed for tools and benchmarks).
  void drawWorld(Engine& engine, const Camera* camera);
  // Tells `target` (Renderer::prefetchSprite) every sprite the world would draw now through the main camera,
  // at its size on screen, and draws nothing: before the first frame, so that a renderer still being made
  // can rasterise the scene's sprites meanwhile. Needs no frame; changes nothing in the world.
  void prefetchWorld(Engine& engine, Renderer& target);
  int lastDrawCount() const { return lastDrawCount_; }  // world items drawn in the last draw

private:
  struct OverlayEntry {
    int id;
    int order;
    Overlay draw;
  };
  void drawWorldOn(Engine& engine, const Camera* camera, Renderer& renderer);
  struct Item {  // one world draw, sorted by order, then depth, then creation
    int order;
    float z;
    uint64_t seq;
    int kind;
    Component* c;
  };
  std::unique_ptr<Renderer> renderer_;
  std::vector<OverlayEntry> overlays_;
  // Kept between frames so that a steady frame reuses their storage.
  std::vector<Item> items_;
  std::vector<OverlayEntry> overlayScratch_;
  int nextOverlayId_ = 1;
  ScreenStrip* strip_ = nullptr;
  int lastDrawCount_ = 0;
};

}  // namespace rc
