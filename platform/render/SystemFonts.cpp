#include "platform/render/SystemFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define RC_FONTCONFIG 1
#include <fontconfig/fontconfig.h>
#endif
#include <unistd.h>

#include <memory>

#include "platform/render/FontFile.h"
#include "platform/render/FontsXml.h"

namespace rc {

namespace {

std::string readText(const std::string& path) {
  size_t size = 0;
  void* bytes = SDL_LoadFile(path.c_str(), &size);
  std::string text = bytes ? std::string(static_cast<const char*>(bytes), size) : std::string();
  SDL_free(bytes);
  return text;
}

// Whether the face draws Chinese: a font list may name a file an update has since removed or replaced.
bool coversChinese(const std::string& path, long index) {
  Result<std::unique_ptr<FontFile>> opened = FontFile::open(path);
  if (!opened) return false;
  std::unique_ptr<FontFile> file = std::move(*opened);
  TTF_Font* face = file->openFace(16, index < 0 ? file->simplifiedChineseFace() : index);
  if (!face) return false;
  bool covers = TTF_GlyphIsProvided32(face, 0x4E2D) && TTF_GlyphIsProvided32(face, 0x6587);
  TTF_CloseFont(face);
  return covers;
}

#ifdef RC_FONTCONFIG
FontFace fontconfigAnswer(FcConfig* config, const std::string& pattern) {
  FontFace found;
  FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!asked) return found;
  FcConfigSubstitute(config, asked, FcMatchPattern);
  FcDefaultSubstitute(asked);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, asked, &result)) {
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    int index = 0;
    bool covers = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
                  FcCharSetHasChar(chars, 0x4E2D) && FcCharSetHasChar(chars, 0x6587);
    if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      found.file = reinterpret_cast<const char*>(file);
      // The face the match is about; for a variable font the upper bits name its instance, as FreeType reads it.
      found.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(asked);
  return found;
}
#endif

}  // namespace

FontFace SystemFonts::fromFontLists(const std::string& etcDir, const std::string& fontDir) {
  // font_fallback.xml is the list from Android 15 on; fonts.xml stays beside it for older readers.
  for (const char* list : {"font_fallback.xml", "fonts.xml"}) {
    for (const FontsXml::Font& font : FontsXml::simplifiedChinese(readText(etcDir + "/" + list))) {
      std::string path = font.file.front() == '/' ? font.file : fontDir + "/" + font.file;
      if (coversChinese(path, font.index)) return {path, font.index};
    }
  }
  // Before the lists named a language (and if they are unreadable), Chinese fonts went by these names.
  static const char* const kKnownFiles[] = {"NotoSansCJK-Regular.ttc", "NotoSansSC-Regular.otf",
                                            "NotoSansHans-Regular.otf", "DroidSansFallback.ttf",
                                            "DroidSansFallbackFull.ttf"};
  for (const char* name : kKnownFiles) {
    std::string path = fontDir + "/" + name;
    if (access(path.c_str(), R_OK) == 0 && coversChinese(path, -1)) return {path, -1};
  }
  return {};
}

#ifdef RC_FONTCONFIG
FontFace SystemFonts::fontconfigMatch(const std::string& pattern) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  FontFace found = fontconfigAnswer(config, pattern);
  FcConfigDestroy(config);
  return found;
}
#endif

FontFace SystemFonts::chineseFont() {
#ifdef __ANDROID__
  static const FontFace cached = fromFontLists("/system/etc", "/system/fonts");
#elif defined(__EMSCRIPTEN__)
  static const FontFace cached{"/fonts/game.ttf", 0};
#else
  static const FontFace cached = fontconfigMatch(kChinesePattern);
#endif
  return cached;
}

}  // namespace rc
