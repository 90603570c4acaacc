#pragma once
// FontLibrary: the text machinery shared by every renderer. Finds the font file (a named file, else the
// fontconfig match for Chinese sans-serif text), opens one SDL2_ttf font per pixel size and weight, measures
// and breaks text into lines, and renders single lines to surfaces. Private to platform/render.
//
// Main thread only. A font that cannot be found or opened is logged once; measuring then gives zero sizes and
// rendering gives nothing, so the game goes on without text rather than stopping.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/Renderer.h"

struct _TTF_Font;
struct SDL_Surface;

namespace rc {

class FontLibrary {
public:
  // `fontFile`: a path to use (empty: ask fontconfig). A path that does not open falls back to fontconfig.
  explicit FontLibrary(std::string fontFile);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The file in use ("" when none could be found).
  const std::string& fontPath() const { return path_; }
  bool available() const { return !path_.empty(); }

  // Lays out text for a box width (used only with style.wrap). Results are cached by text, width and style.
  const TextLayout& layout(std::string_view utf8, float boxWidth, const TextStyle& style);
  // Width in pixels of one line of text at a size and weight.
  int lineWidth(std::string_view utf8, int pixelSize, bool bold);
  // One line rendered white on transparent (the caller tints it). Null for empty text or without a font.
  // The caller owns the surface (free with SDL_FreeSurface).
  SDL_Surface* renderLine(std::string_view utf8, int pixelSize, bool bold);
  // Pixels between baselines and the rendered line height at a size.
  int lineSkip(int pixelSize, bool bold);
  int lineHeight(int pixelSize, bool bold);

  static int pixelSizeOf(const TextStyle& style);  // style.size rounded, at least 1

  // Finds a CJK-capable font through fontconfig; "" when none.
  static std::string findCjkFont();

private:
  _TTF_Font* font(int pixelSize, bool bold);
  void breakLines(std::string_view text, float boxWidth, int px, bool bold, bool wrap, TextLayout& out);

  struct LayoutKey {
    std::string text;
    int width;
    int px;
    bool bold;
    bool wrap;
    float spacing;
    bool operator<(const LayoutKey& o) const {
      return std::tie(text, width, px, bold, wrap, spacing) < std::tie(o.text, o.width, o.px, o.bold, o.wrap, o.spacing);
    }
  };
  struct FontCloser {
    void operator()(_TTF_Font* f) const;
  };

  std::string path_;
  bool ttfReady_ = false;
  bool warned_ = false;
  std::map<std::pair<int, bool>, std::unique_ptr<_TTF_Font, FontCloser>> fonts_;
  std::map<LayoutKey, TextLayout> layouts_;
  LayoutKey lookup_{};  // reused for every lookup, so a cached layout costs no key string
};

}  // namespace rc
