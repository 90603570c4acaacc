#pragma once
// SystemFonts: where the system keeps the font to draw simplified Chinese with, as a file and a face.
//   - desktop: fontconfig's match, taken with its face index (FC_INDEX): in a collection such as Noto Sans
//     CJK the simplified-Chinese face is not the first one. The game asks for WenQuanYi Micro Hei first (the
//     font its layouts and pictures are made with, in the player's package list), then any sans-serif for
//     zh-cn, so another CJK font installed beside it does not change how the game looks.
//   - Android (no fontconfig): the system font lists (/system/etc/font_fallback.xml, fonts.xml) name the
//     `lang="zh-Hans"` file and face; without a usable list, the files Chinese fonts had on older releases,
//     with the face chosen by its name (FontFile::simplifiedChineseFace).
//   - the browser (no fontconfig, no system fonts): the font packed with the web assets, /fonts/game.ttf
//     (scripts/web cuts the characters the game shows out of WenQuanYi Micro Hei), face 0.
// SDL_ttf must be started (TTF_Init) before chineseFont() or fromFontLists() is called. Any thread.
#include <string>

namespace rc {

struct FontFace {
  std::string file;  // "" when none was found
  long index = -1;   // the face within the file; -1: choose by the faces' names
};

class SystemFonts {
public:
  // The platform's answer (above); asked once per process, since fontconfig's set-up costs tens of ms.
  static FontFace chineseFont();

  // Android's lookup, on any platform: the lists in `etcDir` and the files they name in `fontDir`; then the
  // known file names in `fontDir`. {"" , -1} when nothing there covers Chinese.
  static FontFace fromFontLists(const std::string& etcDir, const std::string& fontDir);

#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  static constexpr const char* kChinesePattern = "WenQuanYi Micro Hei,sans-serif:lang=zh-cn";
  // fontconfig's best match for a pattern (FcNameParse syntax) that covers 中 and 文, with its face index.
  static FontFace fontconfigMatch(const std::string& pattern);
#endif
};

}  // namespace rc
