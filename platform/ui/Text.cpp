/*
 * Draws a string in its rectangle and measures it with the same style rules. Font size and outline
 * offset are stored in canvas units, so style multiplies them by the canvas scale to get pixels.
 * layout finds that scale itself by walking up the tree, while draw receives it from its caller.
 */
#include "platform/ui/Text.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Outline.h"

namespace rc {

TextStyle Text::style(float scale, Color tint) const {
  TextStyle s;
  s.size = static_cast<float>(fontSize) * scale;
  s.color = color * tint;
  s.bold = bold;
  s.align = alignment;
  s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  s.clipVertical = verticalOverflow == VerticalOverflow::Truncate;
  // A multiple of the font's own line height, so it is not scaled.
  s.lineSpacing = lineSpacing;
  // A disabled Outline counts as a missing one and leaves the outline settings at their defaults.
  if (auto* outline = getComponent<Outline>(); outline && outline->isActiveAndEnabled()) {
    s.outline = true;
    s.outlineColor = outline->effectColor;
    s.outlineOffset = outline->effectDistance * scale;
  }
  return s;
}

TextLayout Text::layout(Renderer& renderer) const {
  float scale = 1;
  Rect r = LayoutRect::canvasRectOf(object(), &scale);
  // The width must be in pixels like the scaled font: 300 units at scale 2 are measured against
  // 600.
  return renderer.measureText(text, r.w * scale, style(scale));
}

void Text::draw(Renderer& renderer, const Rect& screenRect, float scale, Color tint) {
  // Either alpha at zero makes the product zero, so nothing is drawn when the text colour or the
  // tint is fully transparent.
  if (text.empty() || color.a * tint.a <= 0 || fontSize <= 0) return;
  renderer.drawText(text, screenRect, style(scale, tint));
}

RC_REGISTRATION(Text) {
  types.component<Text, Graphic>("Text")
      .field("text", &Text::text, "what is shown (UTF-8)")
      .field("fontSize", &Text::fontSize, "canvas units")
      .enumField("alignment", &Text::alignment,
                 {{"UpperLeft", 0},
                  {"UpperCenter", 1},
                  {"UpperRight", 2},
                  {"MiddleLeft", 3},
                  {"MiddleCenter", 4},
                  {"MiddleRight", 5},
                  {"LowerLeft", 6},
                  {"LowerCenter", 7},
                  {"LowerRight", 8}},
                 "where the lines sit in the rectangle")
      .field("bold", &Text::bold, "bold face")
      .enumField("horizontalOverflow", &Text::horizontalOverflow, {{"Wrap", 0}, {"Overflow", 1}},
                 "Wrap breaks lines at the rectangle's width; Overflow lets them run past it")
      .enumField("verticalOverflow", &Text::verticalOverflow, {{"Truncate", 0}, {"Overflow", 1}},
                 "Truncate drops lines below the rectangle; Overflow draws them")
      .field("lineSpacing", &Text::lineSpacing, "line height as a multiple of the font's");
}

}  // namespace rc
