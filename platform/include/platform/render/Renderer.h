#pragma once
// Renderer: the drawing surface the draw phase talks to. Every coordinate is in screen pixels with the origin
// at the bottom-left corner and y up (the engine's convention); implementations flip for their back end.
//
// Implementations (made by makeWindowRenderer / makeSurfaceRenderer / makeNullRenderer in RenderBackends.h):
//   - window: SDL's accelerated renderer on the program's window;
//   - surface: SDL's software renderer into an in-memory surface (screenshots, the same code path);
//   - null: draws nothing, but measures text with the real fonts so layout still works headless.
//
// Sprites are named after SVG files in assets/sprites/ ("Stickman" → assets/sprites/Stickman.svg); they are
// rasterised at the pixel size a draw needs and cached. Text is drawn with SDL2_ttf from a CJK-capable font and
// cached by string and style. Unknown sprites and failed fonts are logged once per name and drawn as nothing.
//
// Calls are main-thread only and only between beginFrame() and endFrame(), except the measuring and query
// functions, which work at any time on the main thread.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rc {

// An axis-aligned rectangle in screen pixels: (x, y) is the bottom-left corner.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

// Where text sits in its box, upper/middle/lower × left/center/right.
enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  float size = 24;  // font size in pixels
  Color color = Color::black();
  bool bold = false;
  TextAlign align = TextAlign::UpperLeft;
  bool wrap = true;           // horizontal: break lines at the box width (else lines run past it)
  bool clipVertical = false;  // vertical: drop lines that do not fit the box height (else overflow)
  float lineSpacing = 1;      // multiple of the font's line height
  bool outline = false;       // draw an outline copy of the text behind it
  Color outlineColor = Color::black();
  Vec2 outlineOffset{1, -1};  // pixels, y up
  bool operator==(const TextStyle&) const = default;
};

// The result of laying text out in a box width.
struct TextLayout {
  std::vector<std::string> lines;  // UTF-8, after breaking at '\n' and (with wrap) at the width
  std::vector<float> lineWidths;   // pixels, one per line
  float lineHeight = 0;            // pixels between baselines (font line skip × lineSpacing)
  Vec2 size;                       // pixels: widest line × (lines × lineHeight)
};

struct SpriteDraw {
  std::string_view sprite;      // asset name, without folder or extension
  Rect dest;                    // where the unrotated sprite lands, pixels
  float rotation = 0;           // degrees, counter-clockwise, about `pivot`
  Vec2 pivot{0.5f, 0.5f};       // fraction of dest (0,0 = bottom-left)
  Color tint = Color::white();  // multiplies the sprite's colours, alpha included
  bool flipX = false;
  bool flipY = false;
};

class Renderer {
public:
  virtual ~Renderer() = default;

  // The game's screen size in pixels: the window's drawable size or the surface's size, or the letterboxed
  // game area inside a window whose shape differs from the design (see RenderAssets::designSize).
  virtual Vec2 size() const = 0;
  // Where the game's screen lies in the whole output, in output pixels with the origin top-left (as window
  // events report positions). The whole output unless the renderer letterboxes.
  virtual Rect gameArea() const {
    Vec2 s = size();
    return Rect{0, 0, s.x, s.y};
  }
  // A strip of `pixels` along the bottom of the output that the game's area leaves free (see ScreenStrip).
  // Takes effect from the next size() and beginFrame(). Renderers without a window ignore it.
  virtual void reserveBottom(float pixels) { (void)pixels; }
  // The reserved strip in output pixels, origin top-left; empty when there is none.
  virtual Rect stripArea() const { return Rect{}; }
  // Inside a frame: draws go to the strip (its own coordinates, origin bottom-left) until endStrip().
  virtual void beginStrip() {}
  virtual void endStrip() {}

  // True for a renderer that throws every draw away (headless play): the graphics pass then skips walking
  // the scene for draws nobody sees. Sizes and text measures still answer.
  virtual bool discardsDraws() const { return false; }

  // Frame bracket: beginFrame clears to `background`; endFrame presents (window) or finishes (surface).
  virtual void beginFrame(Color background) = 0;
  virtual void endFrame() = 0;

  // A filled rectangle, optionally turned by `rotation` degrees about its centre.
  virtual void fillRect(const Rect& rect, Color color, float rotation = 0) = 0;
  // A sprite; nothing is drawn for an unknown sprite (logged once).
  virtual void drawSprite(const SpriteDraw& draw) = 0;
  // A thick line through `points` (at least two), `width` pixels wide; `colors` has one colour per point
  // (interpolated along each segment) or a single colour for the whole line.
  virtual void drawPolyline(std::span<const Vec2> points, float width, std::span<const Color> colors) = 0;
  // Text laid out in `box` by `style` (see measureText); the clip stack also applies.
  virtual void drawText(std::string_view utf8, const Rect& box, const TextStyle& style) = 0;

  // Clipping: draws are limited to the intersection of the pushed rectangles. Pops must match pushes.
  virtual void pushClip(const Rect& rect) = 0;
  virtual void popClip() = 0;

  // --- queries (no frame needed) ---
  // Lays text out for a box `boxWidth` pixels wide (ignored unless style.wrap). Works on every renderer.
  virtual TextLayout measureText(std::string_view utf8, float boxWidth, const TextStyle& style) = 0;
  // The sprite's authored size in SVG units (its width/height or viewBox), or (0, 0) if it does not exist.
  virtual Vec2 spriteSize(std::string_view sprite) = 0;
  // Whether the sprite exists in assets/sprites/.
  bool hasSprite(std::string_view sprite) {
    Vec2 s = spriteSize(sprite);
    return s.x > 0 && s.y > 0;
  }
  // A hint, outside or inside a frame: `sprite` is about to be drawn pixelWidth × pixelHeight. A renderer that
  // rasterises sprites may start on it now (the SDL renderers do, on worker threads); nothing is drawn.
  virtual void prefetchSprite(std::string_view sprite, float pixelWidth, float pixelHeight) {
    (void)sprite, (void)pixelWidth, (void)pixelHeight;
  }
  // Forgets every sprite read or rasterised so far: the next draw reads its file again (an author's edit seen
  // by a running game). Outside a frame.
  virtual void rereadSprites() {}
  // Writes what was drawn last (after endFrame) to a PNG file. Only the surface renderer can; the others
  // return false. Logs the reason on failure.
  virtual bool savePng(const std::string& path) {
    (void)path;
    return false;
  }
};

}  // namespace rc
