#include "platform/render/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Placement.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/render/SpriteRenderer.h"

namespace rc {

Graphics::Graphics(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {}
Graphics::~Graphics() = default;

void Graphics::useRenderer(std::unique_ptr<Renderer> renderer) {
  if (renderer) renderer_ = std::move(renderer);
}

int Graphics::addOverlay(int order, Overlay draw) {
  int id = nextOverlayId_++;
  overlays_.push_back({id, order, std::move(draw)});
  std::stable_sort(overlays_.begin(), overlays_.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return id;
}

void Graphics::removeOverlay(int id) {
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

void Graphics::animate(Engine& engine) {
  float dt = engine.clock().deltaTime();
  engine.forEachObjectOfType<Animator>([&](Animator* a) {
    if (a->isActiveAndEnabled()) a->advance(dt);
  });
  engine.forEachObjectOfType<ParticleEffect>([&](ParticleEffect* p) {
    if (p->isActiveAndEnabled()) p->advance(dt);
  });
}

namespace {

// Takes the world's sprite draws as prefetch hints for another renderer; draws nothing.
class PrefetchOnly : public Renderer {
public:
  PrefetchOnly(Renderer& target, Vec2 size) : target_(target), size_(size) {}
  Vec2 size() const override { return size_; }
  void beginFrame(Color) override {}
  void endFrame() override {}
  void fillRect(const Rect&, Color, float) override {}
  void drawSprite(const SpriteDraw& d) override {
    target_.prefetchSprite(d.sprite, std::fabs(d.dest.w), std::fabs(d.dest.h));
  }
  void drawPolyline(std::span<const Vec2>, float, std::span<const Color>) override {}
  void drawText(std::string_view, const Rect&, const TextStyle&) override {}
  void pushClip(const Rect&) override {}
  void popClip() override {}
  TextLayout measureText(std::string_view utf8, float boxWidth, const TextStyle& style) override {
    return target_.measureText(utf8, boxWidth, style);
  }
  Vec2 spriteSize(std::string_view sprite) override { return target_.spriteSize(sprite); }

private:
  Renderer& target_;
  Vec2 size_;
};

}  // namespace

void Graphics::prefetchWorld(Engine& engine, Renderer& target) {
  PrefetchOnly hints(target, engine.screenSize());
  const int drawn = lastDrawCount_;
  drawWorldOn(engine, Camera::main(engine), hints);
  lastDrawCount_ = drawn;
}

void Graphics::drawWorld(Engine& engine, const Camera* camera) { drawWorldOn(engine, camera, *renderer_); }

void Graphics::drawWorldOn(Engine& engine, const Camera* camera, Renderer& renderer) {
  lastDrawCount_ = 0;
  if (!camera) return;
  std::vector<Item>& items = items_;
  items.clear();
  engine.forEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* s) {
    if (s->isActiveAndEnabled()) items.push_back({s->sortingOrder, s->placement().position().z, s->sequence(), 0, s});
  });
  engine.forEachObjectOfType<PolylineDrawer>([&](PolylineDrawer* l) {
    if (l->isActiveAndEnabled()) items.push_back({l->sortingOrder, l->placement().position().z, l->sequence(), 1, l});
  });
  engine.forEachObjectOfType<ParticleEffect>([&](ParticleEffect* p) {
    if (p->isActiveAndEnabled() && p->isPlaying())
      items.push_back({p->sortingOrder, p->placement().position().z, p->sequence(), 2, p});
  });
  // Lower sorting order first; within one order the farther (greater z, the camera looks along +z) first.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
  });
  for (const Item& it : items) {
    switch (it.kind) {
      case 0: static_cast<SpriteRenderer*>(it.c)->draw(renderer, *camera); break;
      case 1: static_cast<PolylineDrawer*>(it.c)->draw(renderer, *camera); break;
      default: static_cast<ParticleEffect*>(it.c)->draw(renderer, *camera); break;
    }
  }
  lastDrawCount_ = static_cast<int>(items.size());
}

void Graphics::draw(Engine& engine) {
  // The strip's height first: the game's screen is what the window has left.
  renderer_->reserveBottom(strip_ ? strip_->stripHeight() : 0);
  Vec2 size = renderer_->size();
  if (size.x > 0 && size.y > 0 && !(size == engine.screenSize())) engine.setScreenSize(size);
  if (renderer_->discardsDraws()) {
    // Headless: nothing would be seen, and no draw changes the game (the UI's hit tests lay out on their own).
    renderer_->beginFrame(Color::black());
    renderer_->endFrame();
    return;
  }
  Camera* camera = Camera::main(engine);
  renderer_->beginFrame(camera ? camera->background : Color{0.16f, 0.19f, 0.25f, 1});
  drawWorld(engine, camera);
  // Copy: an overlay may be removed by code the overlay itself runs (a canvas destroyed mid-draw is not, but
  // be safe against a removal from a callback).
  overlayScratch_ = overlays_;  // reuses the storage of the last frame
  for (auto& o : overlayScratch_) o.draw(engine, *renderer_);
  if (Rect strip = renderer_->stripArea(); strip_ && strip.w > 0 && strip.h > 0) {
    renderer_->beginStrip();
    strip_->drawStrip(*renderer_, Vec2{strip.w, strip.h});
    renderer_->endStrip();
  }
  renderer_->endFrame();
}

}  // namespace rc
