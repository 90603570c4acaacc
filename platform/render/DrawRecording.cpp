/*
 * Turns each draw call into a Command appended to commands_, with names, texts, points and colours
 * copied into shared pools. A Command refers to its pool data by offset and count, not by pointer,
 * so the pools may grow and move while recording goes on. replay rebuilds the views from those
 * offsets and leaves the recording as it was, so clear has to run before a new recording or the
 * old calls are made again.
 */
#include "platform/render/DrawRecording.h"

namespace rc {

// Pools and commands are emptied together, since the offsets in a Command mean nothing once its
// pool is gone.
void DrawRecording::clear() {
  commands_.clear();
  chars_.clear();
  points_.clear();
  colors_.clear();
}

uint32_t DrawRecording::keep(std::string_view chars) {
  // Read before the append, so it marks where the new characters begin: with 5 stored, keeping
  // "abc" returns 5 and leaves 8.
  auto at = static_cast<uint32_t>(chars_.size());
  chars_.append(chars);
  return at;
}

void DrawRecording::fillRect(const Rect& rect, Color color, float rotation) {
  Command c{Kind::FillRect};
  c.rect = rect;
  c.color = color;
  c.value = rotation;
  commands_.push_back(c);
}

void DrawRecording::sprite(const SpriteDraw& draw) {
  Command c{Kind::Sprite};
  c.sprite = draw;
  c.sprite.sprite = {};  // points into chars_, whose storage may move
  c.offset = keep(draw.sprite);
  c.count = static_cast<uint32_t>(draw.sprite.size());
  commands_.push_back(c);
}

void DrawRecording::polyline(std::span<const Vec2> points, float width, std::span<const Color> colors) {
  Command c{Kind::Polyline};
  c.value = width;
  // Both offsets are taken before the inserts below; afterwards they would point past this line's
  // own data.
  c.offset = static_cast<uint32_t>(points_.size());
  c.count = static_cast<uint32_t>(points.size());
  c.colorOffset = static_cast<uint32_t>(colors_.size());
  c.colorCount = static_cast<uint32_t>(colors.size());
  points_.insert(points_.end(), points.begin(), points.end());
  colors_.insert(colors_.end(), colors.begin(), colors.end());
  commands_.push_back(c);
}

void DrawRecording::text(std::string_view utf8, const Rect& box, const TextStyle& style) {
  Command c{Kind::Text};
  c.rect = box;
  c.style = style;
  c.offset = keep(utf8);
  c.count = static_cast<uint32_t>(utf8.size());
  commands_.push_back(c);
}

void DrawRecording::pushClip(const Rect& rect) {
  Command c{Kind::PushClip};
  c.rect = rect;
  commands_.push_back(c);
}

void DrawRecording::popClip() { commands_.push_back(Command{Kind::PopClip}); }
void DrawRecording::beginStrip() { commands_.push_back(Command{Kind::BeginStrip}); }
void DrawRecording::endStrip() { commands_.push_back(Command{Kind::EndStrip}); }

void DrawRecording::replay(Renderer& to) const {
  const std::string_view chars(chars_);
  // The loop and the views handed out refer to the live storage, so `to` must not record into this
  // same object meanwhile.
  for (const Command& c : commands_) {
    switch (c.kind) {
      case Kind::FillRect: to.fillRect(c.rect, c.color, c.value); break;
      case Kind::Sprite: {
        SpriteDraw d = c.sprite;
        d.sprite = chars.substr(c.offset, c.count);
        to.drawSprite(d);
        break;
      }
      case Kind::Polyline:
        to.drawPolyline(std::span<const Vec2>(points_).subspan(c.offset, c.count), c.value,
                        std::span<const Color>(colors_).subspan(c.colorOffset, c.colorCount));
        break;
      case Kind::Text: to.drawText(chars.substr(c.offset, c.count), c.rect, c.style); break;
      case Kind::PushClip: to.pushClip(c.rect); break;
      case Kind::PopClip: to.popClip(); break;
      case Kind::BeginStrip: to.beginStrip(); break;
      case Kind::EndStrip: to.endStrip(); break;
    }
  }
}

}  // namespace rc
