#pragma once
// DrawRecording: a frame's draw calls kept in order, to be replayed into a renderer later in the same frame.
// The SDL renderer records from the first sprite of a frame that has no texture yet, rasterises every such
// sprite of the frame together on worker threads, then replays — so a frame that meets many new sprites (the
// first frame of a scene) waits for the slowest one, not for all of them in turn.
//
// Copies what it is given (names, texts, points), so callers' buffers may change after a call. Its storage is
// kept between frames. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Renderer.h"

namespace rc {

class DrawRecording {
public:
  void clear();
  bool empty() const { return commands_.empty(); }
  size_t size() const { return commands_.size(); }

  void fillRect(const Rect& rect, Color color, float rotation);
  void sprite(const SpriteDraw& draw);
  void polyline(std::span<const Vec2> points, float width, std::span<const Color> colors);
  void text(std::string_view utf8, const Rect& box, const TextStyle& style);
  void pushClip(const Rect& rect);
  void popClip();
  void beginStrip();
  void endStrip();

  // Makes every recorded call on `to`, in the order recorded.
  void replay(Renderer& to) const;

private:
  enum class Kind : uint8_t { FillRect, Sprite, Polyline, Text, PushClip, PopClip, BeginStrip, EndStrip };
  struct Command {
    Kind kind;
    Rect rect{};
    Color color{};
    float value = 0;      // rotation or line width
    SpriteDraw sprite{};  // its name is a span of chars_ (offset, count below)
    TextStyle style{};
    uint32_t offset = 0, count = 0;            // into chars_ (name, text) or points_
    uint32_t colorOffset = 0, colorCount = 0;  // into colors_
  };
  uint32_t keep(std::string_view chars);

  std::vector<Command> commands_;
  std::string chars_;
  std::vector<Vec2> points_;
  std::vector<Color> colors_;
};

}  // namespace rc
