/*
 * Opens a font file, keeps one SDL_ttf font per pixel size and weight, and uses them to measure,
 * break and render text. The constructors settle on a file and face through use; font then opens
 * sizes on demand, and the measuring and drawing methods go through it. Faces are opened and
 * closed under one process-wide mutex that is not recursive, so code holding it must not call use
 * or font, or destroy a cached font.
 */
#include "platform/render/FontLibrary.h"

#include <mutex>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Utf.h"
#include "platform/render/LineBreaker.h"

namespace rc {

namespace {

// SDL_ttf keeps one FreeType library for the process; opening and closing faces on it must not overlap when
// several engines run on threads of their own (the solver). Work on one open font stays with its engine.
std::mutex& freetypeMutex() {
  static std::mutex m;
  return m;
}

// What line breaking measures with: one font at one size.
class FontMeasure final : public LineBreaker::Measure {
public:
  explicit FontMeasure(TTF_Font* font) : font_(font) {}
  int width(std::string_view utf8) override {
    int w = 0, h = 0;
    buffer_.assign(utf8);
    return font_ && TTF_SizeUTF8(font_, buffer_.c_str(), &w, &h) == 0 ? w : 0;
  }
  size_t fitting(std::string_view utf8, int maxWidth) override {
    if (!font_) return utf8.size();  // no font: nothing has a width, everything fits
    int extent = 0, count = 0;
    buffer_.assign(utf8);
    if (TTF_MeasureUTF8(font_, buffer_.c_str(), maxWidth, &extent, &count) != 0) return 0;
    return static_cast<size_t>(count);
  }

private:
  TTF_Font* font_;
  std::string buffer_;  // SDL_ttf wants NUL-terminated text
};

}  // namespace

void FontLibrary::FontCloser::operator()(_TTF_Font* f) const {
  // Takes the mutex itself, so a font in fonts_ must be released while the calling thread does not
  // hold it.
  std::lock_guard lock(freetypeMutex());
  if (f) TTF_CloseFont(f);
}

bool FontLibrary::start() {
  std::lock_guard lock(freetypeMutex());
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::error(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
  return ttfReady_;
}

FontLibrary::FontLibrary(std::string fontFile) {
  if (!start()) return;
  if (!fontFile.empty()) {
    if (use(fontFile, -1)) return;
    Log::warning("text: using the system's Chinese font instead of '" + fontFile + "'");
  }
  // The inner scope releases the mutex before use is called below, which locks it again; holding
  // it across that call would deadlock.
  FontFace system;
  {
    std::lock_guard lock(freetypeMutex());
    system = SystemFonts::chineseFont();
  }
  if (system.file.empty() || !use(system.file, system.index))
    Log::error("text: no font that covers Chinese was found on this system; text is not drawn");
}

FontLibrary::FontLibrary(const FontFace& face) {
  if (start() && !use(face.file, face.index)) Log::error("text: text is not drawn");
}

FontLibrary::~FontLibrary() {
  // Order matters: the fonts go first, since they read from file_'s bytes and their closer needs
  // the mutex free; SDL_ttf is shut down last, and only if its start succeeded.
  fonts_.clear();
  file_.reset();
  std::lock_guard lock(freetypeMutex());
  if (ttfReady_) TTF_Quit();
}

// Members are assigned only after the file and face have been accepted, so a failed call leaves
// the previous choice in place. The file is read before the mutex is taken, which keeps disk
// access from holding up other threads.
bool FontLibrary::use(const std::string& path, long index) {
  Result<std::unique_ptr<FontFile>> opened = FontFile::open(path);
  std::string error = opened ? std::string() : opened.error().what();
  std::unique_ptr<FontFile> file = opened ? std::move(*opened) : nullptr;
  std::lock_guard lock(freetypeMutex());
  const long faces = file ? file->faceCount() : 0;
  if (file && faces == 0) error = TTF_GetError();
  if (faces > 0 && index < 0) index = faces > 1 ? file->simplifiedChineseFace() : 0;
  // fontconfig's index names a variable font's instance in its upper 16 bits, as FreeType reads it.
  const bool noSuchFace = faces > 0 && (index & 0xFFFF) >= faces;
  // An index of 0x10002 is checked as face 2: accepted in a file with three faces, refused in one
  // with two. face_ keeps the whole value, including the instance bits.
  if (noSuchFace) error = "it has no face " + std::to_string(index & 0xFFFF);
  if (faces == 0 || noSuchFace) {
    Log::warning("text: font file '" + path + "' does not open (" + error + ")");
    return false;
  }
  file_ = std::move(file);
  path_ = path;
  face_ = index;
  return true;
}

std::string FontLibrary::faceName() const {
  if (!file_) return {};
  std::lock_guard lock(freetypeMutex());
  TTF_Font* f = file_->openFace(16, face_);
  if (!f) return {};
  const char* family = TTF_FontFaceFamilyName(f);
  const char* style = TTF_FontFaceStyleName(f);
  // The names belong to the open face, so they are copied before it is closed.
  std::string name = std::string(family ? family : "") + " " + (style ? style : "");
  TTF_CloseFont(f);
  return name;
}

int FontLibrary::pixelSizeOf(const TextStyle& style) {
  int px = static_cast<int>(std::lround(style.size));
  // A size of 0.3 becomes 1 and 600 becomes 512, which also bounds how many sizes fonts_ can hold
  // through layout.
  return px < 1 ? 1 : (px > 512 ? 512 : px);
}

TTF_Font* FontLibrary::font(int pixelSize, bool bold) {
  if (!file_) return nullptr;
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();
  TTF_Font* f = nullptr;
  {
    std::lock_guard lock(freetypeMutex());
    f = file_->openFace(pixelSize, face_);
  }
  if (!f) {
    // A failure is not cached: later calls try to open the font again, but the error is logged
    // just once.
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
  // Cleaned the same way as in renderLine, so the measured width belongs to the text that is
  // drawn.
  std::string s = sanitizeUtf8(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

int FontLibrary::lineSkip(int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  // Without a font the pixel size stands in, so line spacing stays usable even though widths are
  // 0.
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

int FontLibrary::lineHeight(int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  return f ? TTF_FontHeight(f) : pixelSize;
}

SDL_Surface* FontLibrary::renderLine(std::string_view utf8, int pixelSize, bool bold) {
  TTF_Font* f = font(pixelSize, bold);
  if (!f || utf8.empty()) return nullptr;
  std::string s = sanitizeUtf8(utf8);
  return TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
}

// The reference points into the cache and stays valid until a later call clears it, so callers
// should not keep it across calls.
const TextLayout& FontLibrary::layout(std::string_view utf8, float boxWidth, const TextStyle& style) {
  int px = pixelSizeOf(style);
  LayoutKey& key = lookup_;
  key.text.assign(utf8);
  // Unwrapped text ignores the box, so 0 lets all box widths share one entry. Wrapped text rounds
  // down: 200.7 breaks at 200 and shares its layout with 200.2.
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
  FontMeasure measure(font(px, style.bold));
  float widest = 0;
  for (LineBreaker::Line& line : LineBreaker::breakLines(sanitizeUtf8(utf8), key.width, measure)) {
    out.lines.push_back(std::move(line.text));
    out.lineWidths.push_back(static_cast<float>(line.width));
    widest = std::max(widest, static_cast<float>(line.width));
  }
  out.lineHeight = static_cast<float>(lineSkip(px, style.bold)) * style.lineSpacing;
  out.size = {widest, out.lineHeight * static_cast<float>(out.lines.size())};
  // The key is copied into the map, leaving lookup_ with its text buffer for the next call.
  return layouts_.emplace(key, std::move(out)).first->second;
}

}  // namespace rc
