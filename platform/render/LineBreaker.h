#pragma once
// LineBreaker: breaks text into the lines that fit a width. Where a line may break comes from libunibreak
// (UAX #14 with its Chinese tailoring: no line starts with a closing mark such as "，" "。" "）" "”", none ends
// with an opening one, Latin words stay whole); where it does break is the last opportunity that fits, found
// with one measurement of each candidate line. A word wider than the box breaks between characters.
//
// A paragraph whose last line would hold what cannot break, alone (a lone "球" under "荡下来的铁", or one
// word), or that takes two lines the second of which is under half the first ("引爆器与尖" / "刺球"), has its
// last two lines laid out again at the narrowest width that keeps them two, so they come out even:
// "荡下来" / "的铁球", "引爆器与" / "尖刺球". Other lines stay as full as the box allows.
//
// Stateless; any thread. The text must be valid UTF-8 (sanitizeUtf8).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rc {

class LineBreaker {
public:
  // What breaking needs of a font, in pixels.
  class Measure {
  public:
    virtual ~Measure() = default;
    virtual int width(std::string_view utf8) = 0;
    // Characters (code points) of the longest start of `utf8` that is at most `maxWidth` wide.
    virtual size_t fitting(std::string_view utf8, int maxWidth) = 0;
  };
  struct Line {
    std::string text;
    int width = 0;
  };

  // The lines of `text`: one per paragraph (mandatory breaks: "\n", "\r\n", U+2028 ...) when boxWidth <= 0,
  // else each paragraph wrapped to boxWidth. Spaces at the edges of a wrapped line are dropped.
  static std::vector<Line> breakLines(std::string_view text, int boxWidth, Measure& measure);
};

}  // namespace rc
