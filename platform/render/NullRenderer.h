#pragma once
// NullRenderer: the headless Renderer. Draws nothing (and says so, so that the graphics pass skips its walk),
// but measures text with the real fonts and knows the sprites' sizes, so layout and UI code behave as in a
// window. Private to platform/render (makeNullRenderer).
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"

namespace rc {

struct RenderAssets;

class NullRenderer : public Renderer {
public:
  NullRenderer(Vec2 size, const RenderAssets& assets);

  Vec2 size() const override { return size_; }
  bool discardsDraws() const override { return true; }
  void beginFrame(Color) override { ++frames_; }
  void endFrame() override {}
  void fillRect(const Rect&, Color, float = 0) override { ++draws_; }
  void drawSprite(const SpriteDraw&) override { ++draws_; }
  void drawPolyline(std::span<const Vec2>, float, std::span<const Color>) override { ++draws_; }
  void drawText(std::string_view, const Rect&, const TextStyle&) override { ++draws_; }
  void pushClip(const Rect&) override { ++clipDepth_; }
  void popClip() override {
    if (clipDepth_ > 0) --clipDepth_;
  }
  TextLayout measureText(std::string_view utf8, float boxWidth, const TextStyle& style) override {
    return fonts_.layout(utf8, boxWidth, style);
  }
  Vec2 spriteSize(std::string_view sprite) override { return sprites_.size(sprite); }
  void rereadSprites() override { sprites_.forget(); }

  // What the draw phase asked for (tests read these).
  int frames() const { return frames_; }
  int draws() const { return draws_; }

private:
  Vec2 size_;
  FontLibrary fonts_;
  SpriteLibrary sprites_;
  int frames_ = 0;
  int draws_ = 0;
  int clipDepth_ = 0;
};

}  // namespace rc
