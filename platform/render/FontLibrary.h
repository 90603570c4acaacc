#pragma once
// FontLibrary: the text machinery shared by every renderer. Finds the font (a named file, else the system's
// font for simplified Chinese: SystemFonts), reads the file once (FontFile) and opens one SDL2_ttf font per
// pixel size and weight from those bytes, always on the face that draws simplified Chinese (in a collection
// such as Noto Sans CJK the first face is the Japanese one, whose forms of 直 or 骨 differ). Measures text,
// breaks it into lines (LineBreaker) and renders single lines to surfaces. Private to platform/render.
//
// Text that is not valid UTF-8 is drawn and measured with U+FFFD in place of each bad sequence.
// Main thread only. A font that cannot be found or opened is logged once; measuring then gives zero sizes and
// rendering gives nothing, so the game goes on without text rather than stopping.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/render/FontFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/SystemFonts.h"

struct _TTF_Font;
struct SDL_Surface;

namespace rc {

class FontLibrary {
public:
  // `fontFile`: a path to use (empty: the system's font). A path that does not open falls back to the
  // system's font. The face of a collection is chosen by its name.
  explicit FontLibrary(std::string fontFile);
  // A file and face to use as given (face.index -1: chosen by name); no fallback.
  explicit FontLibrary(const FontFace& face);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The file in use ("" when none could be found), its face, and that face's family and style names.
  const std::string& fontPath() const { return path_; }
  long faceIndex() const { return face_; }
  std::string faceName() const;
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

private:
  bool start();
  bool use(const std::string& path, long index);
  _TTF_Font* font(int pixelSize, bool bold);

  struct LayoutKey {
    std::string text;
    int width;
    int px;
    bool bold;
    bool wrap;
    float spacing;
    bool operator<(const LayoutKey& o) const {
      return std::tie(text, width, px, bold, wrap, spacing) <
             std::tie(o.text, o.width, o.px, o.bold, o.wrap, o.spacing);
    }
  };
  struct FontCloser {
    void operator()(_TTF_Font* f) const;
  };

  std::string path_;
  long face_ = 0;
  bool ttfReady_ = false;
  bool warned_ = false;
  std::unique_ptr<FontFile> file_;  // outlives every font in fonts_, which read from its bytes
  std::map<std::pair<int, bool>, std::unique_ptr<_TTF_Font, FontCloser>> fonts_;
  std::map<LayoutKey, TextLayout> layouts_;
  LayoutKey lookup_{};  // reused for every lookup, so a cached layout costs no key string
};

}  // namespace rc
