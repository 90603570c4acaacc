#pragma once
// Text: a UTF-8 string drawn in the object's rectangle with the game's CJK-capable font.
//
// `fontSize` is in canvas units (drawn at fontSize × the canvas scale pixels). Horizontally the text wraps at the
// rectangle's width or runs past it; vertically lines that do not fit are dropped (Truncate) or drawn beyond the
// rectangle (Overflow). An enabled Outline on the same object adds its outline.
#include <string>

#include "platform/ui/Graphic.h"

namespace rc {

class Text : public Graphic {
public:
  enum class HorizontalOverflow { Wrap = 0, Overflow = 1 };
  enum class VerticalOverflow { Truncate = 0, Overflow = 1 };

  Text() { color = {0.196f, 0.196f, 0.196f, 1}; }

  std::string text;
  int fontSize = 14;
  TextAlign alignment = TextAlign::UpperLeft;
  bool bold = false;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;

  void setText(std::string value) { text = std::move(value); }

  // The renderer's style for this text at a canvas scale (pixels per canvas unit).
  TextStyle style(float scale, Color tint = Color::white()) const;
  // The lines as the renderer lays them out in the current rectangle (real font measurement).
  TextLayout layout(Renderer& renderer) const;

  void draw(Renderer& renderer, const Rect& screenRect, float scale, Color tint) override;
};

}  // namespace rc
