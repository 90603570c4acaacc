#pragma once
// FontsXml: reads Android's system font list (/system/etc/fonts.xml, and font_fallback.xml from Android 15 on)
// for the font of simplified Chinese: the `<family lang="zh-Hans">` entries, each `<font>` naming a file in
// /system/fonts and, for a collection, the face `index` to use (0 when absent).
//
// The list's shape is fixed and small: elements, attributes, text, comments, the XML declaration. The reader
// handles exactly that (the five predefined entities, no DTD) with bounds-checked scanning; anything it does
// not understand ends the reading with what was found so far, so a damaged or unexpected file gives fewer
// candidates (and the caller's fallback), never a crash. Stateless; any thread.
#include <string>
#include <string_view>
#include <vector>

namespace rc {

class FontsXml {
public:
  struct Font {
    std::string file;  // as written: a name in the fonts folder, or an absolute path
    long index = 0;    // the face within a collection
    int weight = 400;
  };
  // The simplified-Chinese fonts of the list, best first: the sans faces (no fallbackFor) before the ones that
  // stand in for serif, upright before italic, weight 400 before the others; list order otherwise.
  static std::vector<Font> simplifiedChinese(std::string_view xml);
};

}  // namespace rc
