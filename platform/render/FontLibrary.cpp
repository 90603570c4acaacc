#include "platform/render/FontLibrary.h"

#include <mutex>

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"

namespace rc {

namespace {

// Decodes one UTF-8 code point at s[i], advancing i; invalid bytes read as U+FFFD one byte at a time.
char32_t nextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) { ++i; return c; }
  if (extra < 0 || i + extra >= s.size()) { ++i; return 0xFFFD; }
  char32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// Ideographs, kana, hangul and full-width forms: a line may break before or after any of them.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line: it stays with the character before it.
bool closesLine(char32_t c) {
  switch (c) {
    case U'，': case U'。': case U'、': case U'！': case U'？': case U'；': case U'：': case U'）':
    case U'」': case U'』': case U'》': case U'〉': case U'”': case U'’': case U'…':
    case U',': case U'.': case U'!': case U'?': case U';': case U':': case U')':
      return true;
    default:
      return false;
  }
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Pieces of one paragraph that the breaker may not split (unless a piece alone is wider than the box).
struct Piece {
  std::string text;
  bool space = false;
};

std::vector<Piece> splitPieces(std::string_view para) {
  std::vector<Piece> out;
  size_t i = 0;
  while (i < para.size()) {
    size_t start = i;
    char32_t c = nextCodePoint(para, i);
    std::string_view bytes = para.substr(start, i - start);
    if (isSpace(c)) {
      if (!out.empty() && out.back().space) out.back().text += bytes;
      else out.push_back({std::string(bytes), true});
    } else if (closesLine(c) && !out.empty() && !out.back().space) {
      out.back().text += bytes;
    } else if (breaksAnywhere(c)) {
      out.push_back({std::string(bytes), false});
    } else {
      // Latin and other scripts: a word runs until a space or a character that breaks anywhere.
      bool glue = !out.empty() && !out.back().space && out.back().text.size() > 0;
      if (glue) {
        size_t j = 0;
        char32_t last = 0;
        while (j < out.back().text.size()) last = nextCodePoint(out.back().text, j);
        glue = !breaksAnywhere(last) && !closesLine(last);
      }
      if (glue) out.back().text += bytes;
      else out.push_back({std::string(bytes), false});
    }
  }
  return out;
}

std::string rtrimSpaces(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  // U+3000 is three bytes E3 80 80.
  while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0) {
    s.resize(s.size() - 3);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  }
  return s;
}

#ifdef __ANDROID__
// Android has no fontconfig; its Chinese fonts sit in /system/fonts under names that changed between releases.
std::string searchCjkFont() {
  static const char* const kCandidates[] = {
      "/system/fonts/NotoSansCJK-Regular.ttc", "/system/fonts/NotoSansSC-Regular.otf",
      "/system/fonts/NotoSansHans-Regular.otf", "/system/fonts/DroidSansFallback.ttf",
      "/system/fonts/DroidSansFallbackFull.ttf"};
  for (const char* file : kCandidates) {
    if (TTF_Font* probe = TTF_OpenFont(file, 16)) {
      bool coversChinese = TTF_GlyphIsProvided32(probe, 0x4E2D) && TTF_GlyphIsProvided32(probe, 0x6587);
      TTF_CloseFont(probe);
      if (coversChinese) return file;
    }
  }
  return {};
}
#else
// Asks fontconfig for the sans-serif font it would use for simplified Chinese, and checks that it has the glyphs.
std::string searchCjkFont() {
  std::string found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  if (pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      FcCharSet* chars = nullptr;
      bool coversChinese = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && chars &&
                           FcCharSetHasChar(chars, 0x4E2D) && FcCharSetHasChar(chars, 0x6587);
      if (coversChinese && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        found = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
}
#endif

// SDL_ttf keeps one FreeType library for the process; opening and closing faces on it must not overlap when
// several engines run on threads of their own (the solver). Work on one open font stays with its engine.
std::mutex& freetypeMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

void FontLibrary::FontCloser::operator()(_TTF_Font* f) const {
  std::lock_guard lock(freetypeMutex());
  if (f) TTF_CloseFont(f);
}

FontLibrary::FontLibrary(std::string fontFile) {
  std::unique_lock lock(freetypeMutex());
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) {
    Log::error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  if (!fontFile.empty()) {
    if (TTF_Font* probe = TTF_OpenFont(fontFile.c_str(), 16)) {
      TTF_CloseFont(probe);
      path_ = fontFile;
      return;
    }
    Log::warning("text: font file '" + fontFile + "' does not open (" + TTF_GetError() +
                 "); using the system's Chinese font");
  }
  lock.unlock();
  path_ = findCjkFont();
  if (path_.empty()) Log::error("text: no font that covers Chinese was found through fontconfig; text is not drawn");
}

FontLibrary::~FontLibrary() {
  fonts_.clear();
  std::lock_guard lock(freetypeMutex());
  if (ttfReady_) TTF_Quit();
}

std::string FontLibrary::findCjkFont() {
  // Loading fontconfig's configuration costs tens of milliseconds and the answer does not change while the
  // program runs: ask once per process.
  static const std::string cached = searchCjkFont();
  return cached;
}

int FontLibrary::pixelSizeOf(const TextStyle& style) {
  int px = static_cast<int>(std::lround(style.size));
  return px < 1 ? 1 : (px > 512 ? 512 : px);
}

TTF_Font* FontLibrary::font(int pixelSize, bool bold) {
  if (path_.empty()) return nullptr;
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  TTF_Font* f = nullptr;
  {
    std::lock_guard lock(freetypeMutex());
    f = TTF_OpenFont(path_.c_str(), pixelSize);
  }
  if (!f) {
    if (!warned_) Log::error("text: font '" + path_ + "' does not open: " + TTF_GetError());
    warned_ = true;
    return nullptr;
  }
  // The CJK fonts have no bold face; SDL_ttf emboldens the outlines instead.
  TTF_SetFontStyle(f, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_.emplace(key, std::unique_ptr<TTF_Font, FontCloser>(f));
  return f;
}

int FontLibrary::lineWidth(std::string_view utf8, int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  if (!f || utf8.empty()) return 0;
  std::string s(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

int FontLibrary::lineSkip(int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

int FontLibrary::lineHeight(int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  return f ? TTF_FontHeight(f) : pixelSize;
}

SDL_Surface* FontLibrary::renderLine(std::string_view utf8, int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  if (!f || utf8.empty()) return nullptr;
  std::string s(utf8);
  return TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
}

void FontLibrary::breakLines(std::string_view text, float boxWidth, int px, bool bold, bool wrap, TextLayout& out) {
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
    if (!wrap || boxWidth <= 0) {
      out.lines.emplace_back(para);
    } else {
      std::string line;
      auto commit = [&] {
        out.lines.push_back(rtrimSpaces(line));
        line.clear();
      };
      for (const Piece& piece : splitPieces(para)) {
        if (piece.space) {
          if (!line.empty()) line += piece.text;  // spaces never start a wrapped line
          continue;
        }
        std::string candidate = line + piece.text;
        if (lineWidth(candidate, px, bold) <= boxWidth) {
          line = std::move(candidate);
          continue;
        }
        if (!rtrimSpaces(line).empty()) commit();
        else line.clear();
        if (lineWidth(piece.text, px, bold) <= boxWidth) {
          line = piece.text;
          continue;
        }
        // A single word wider than the box: break it between characters.
        size_t i = 0;
        while (i < piece.text.size()) {
          size_t s = i;
          nextCodePoint(piece.text, i);
          std::string next = line + piece.text.substr(s, i - s);
          if (!line.empty() && lineWidth(next, px, bold) > boxWidth) {
            commit();
            line = piece.text.substr(s, i - s);
          } else {
            line = std::move(next);
          }
        }
      }
      commit();
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

const TextLayout& FontLibrary::layout(std::string_view utf8, float boxWidth, const TextStyle& style) {
  int px = pixelSizeOf(style);
  LayoutKey& key = lookup_;
  key.text.assign(utf8);
  key.width = style.wrap ? static_cast<int>(std::floor(boxWidth)) : 0;
  key.px = px;
  key.bold = style.bold;
  key.wrap = style.wrap;
  key.spacing = style.lineSpacing;
  auto it = layouts_.find(key);
  if (it != layouts_.end()) return it->second;
  // Layouts of changing texts (counters) would pile up; a full cache starts over.
  if (layouts_.size() > 4096) layouts_.clear();
  TextLayout out;
  breakLines(utf8, static_cast<float>(key.width), px, style.bold, style.wrap, out);
  out.lineHeight = static_cast<float>(lineSkip(px, style.bold)) * style.lineSpacing;
  float widest = 0;
  for (const auto& line : out.lines) {
    float w = static_cast<float>(lineWidth(line, px, style.bold));
    out.lineWidths.push_back(w);
    widest = std::max(widest, w);
  }
  out.size = {widest, out.lineHeight * static_cast<float>(out.lines.size())};
  return layouts_.emplace(key, std::move(out)).first->second;
}

}  // namespace rc
