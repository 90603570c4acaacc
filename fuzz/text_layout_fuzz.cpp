// Any bytes as a text to lay out with the real font: the first byte picks the box width (0: no wrapping), the
// rest is the text, valid UTF-8 or not. Whatever it is: every line is valid UTF-8, no line of more than one
// character is wider than the box, and the lines hold exactly the text's characters (U+FFFD for bad
// sequences) less the spaces and line breaks between them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/FuzzWorld.h"
#include "platform/core/Utf.h"
#include "platform/render/FontLibrary.h"

namespace {

bool isGap(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 ||
         c == 0x2028 || c == 0x2029;
}

std::u32string withoutGaps(std::string_view utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size())
    if (char32_t c = rc::decodeUtf8(utf8, i); !isGap(c)) out += c;
  return out;
}

size_t characters(std::string_view utf8) {
  size_t n = 0, i = 0;
  while (i < utf8.size()) rc::decodeUtf8(utf8, i), ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (rc::fuzz::FuzzWorld::quiet(), true);
  (void)quiet;
  static rc::FontLibrary fonts("");
  if (size == 0 || size > 2000) return 0;
  const int width = data[0] * 4;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  rc::TextStyle style;
  style.size = 24;
  style.wrap = width > 0;
  const rc::TextLayout& layout = fonts.layout(text, static_cast<float>(width), style);
  std::u32string laidOut;
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    if (!rc::isValidUtf8(line)) std::abort();
    if (style.wrap && layout.lineWidths[i] > static_cast<float>(width) && characters(line) > 1) std::abort();
    laidOut += withoutGaps(line);
  }
  if (laidOut != withoutGaps(rc::sanitizeUtf8(text))) std::abort();
  return 0;
}
