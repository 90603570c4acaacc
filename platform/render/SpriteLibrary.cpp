#include "platform/render/SpriteLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace rc {

namespace {

// Where the <svg> element opens, past comments (the decoder does not see an element inside one, and decoding a
// file whose only <svg> is commented out leaks the decoder's image), or npos.
size_t svgElement(const std::string& text) {
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    if (text.compare(at, 4, "<!--") == 0) {
      at = text.find("-->", at + 4);
      if (at == std::string::npos) return std::string::npos;
      continue;
    }
    if (text.compare(at, 4, "<svg") == 0) return at;
  }
  return std::string::npos;
}

// The <svg> element's opening tag, or "" when there is none.
std::string svgTag(const std::string& text) {
  size_t start = svgElement(text);
  if (start == std::string::npos) return {};
  size_t end = text.find('>', start);
  if (end == std::string::npos) return {};
  return text.substr(start, end - start);
}

// The quoted value of an attribute of `tag` (matched as a whole word), or nullopt when it is not there.
std::optional<std::string> attribute(const std::string& tag, const char* name) {
  const size_t length = std::strlen(name);
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    if (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t' && tag[at - 1] != '\r') continue;
    size_t eq = tag.find_first_not_of(" \t\r\n", at + length);
    if (eq == std::string::npos || tag[eq] != '=') continue;
    size_t q = tag.find_first_not_of(" \t\r\n", eq + 1);
    if (q == std::string::npos || (tag[q] != '"' && tag[q] != '\'')) return std::nullopt;
    size_t close = tag.find(tag[q], q + 1);
    if (close == std::string::npos) return std::nullopt;
    return tag.substr(q + 1, close - q - 1);
  }
  return std::nullopt;
}

int attributeCount(const std::string& tag, const char* name) {
  int n = 0;
  const size_t length = std::strlen(name);
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    const char before = at > 0 ? tag[at - 1] : ' ';
    if (before != ' ' && before != '\n' && before != '\t' && before != '\r' && before != '"' && before != '\'') continue;
    size_t eq = tag.find_first_not_of(" \t\r\n", at + length);
    if (eq != std::string::npos && tag[eq] == '=') ++n;
  }
  return n;
}

// A plain length in pixels ("64", "64px", "12.5"), or nullopt for anything else (units such as mm or %).
std::optional<double> pixels(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  const char* begin = value->c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  std::string_view rest(end);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  if (!rest.empty() && rest != "px") return std::nullopt;
  return v;
}

std::optional<Vec2> viewBoxSize(const std::string& tag) {
  std::optional<std::string> vb = attribute(tag, "viewBox");
  if (!vb) return std::nullopt;
  double x = 0, y = 0, w = 0, h = 0;
  if (std::sscanf(vb->c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &w, &h) != 4) return std::nullopt;
  return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

// The size SDL_image gives the sprite at its authored size, read from the header alone: width and height in
// pixels (rounded up, as SDL_image rounds), or the viewBox's when the element has neither. Nullopt for the
// forms SDL_image works out with units or from the drawing itself; those are decoded to learn it.
std::optional<Vec2> headerSize(const std::string& text) {
  std::string tag = svgTag(text);
  if (tag.empty()) return std::nullopt;
  // An attribute given twice is left to the parser (which one it takes is its business).
  for (const char* name : {"width", "height", "viewBox"})
    if (attributeCount(tag, name) > 1) return std::nullopt;
  std::optional<std::string> w = attribute(tag, "width"), h = attribute(tag, "height");
  if (w || h) {
    std::optional<double> pw = pixels(w), ph = pixels(h);
    if (!pw || !ph || *pw <= 0 || *ph <= 0) return std::nullopt;
    return Vec2{static_cast<float>(std::ceil(*pw)), static_cast<float>(std::ceil(*ph))};
  }
  std::optional<Vec2> vb = viewBoxSize(tag);
  if (!vb || vb->x <= 0 || vb->y <= 0) return std::nullopt;
  return Vec2{std::ceil(vb->x), std::ceil(vb->y)};
}

// What one sprite may cost. A sprite is rasterised at its declared size to learn it, and at its size on screen
// to draw it, so a small file declaring a huge size would cost gigabytes: the declared size and the file are
// capped, and a drawing size beyond any screen is cut to the cap.
constexpr double kMaxDeclaredSide = 2048;  // pixels, each of width and height
constexpr size_t kMaxFileBytes = 256u << 10;
constexpr int kMaxRasterSide = 4096;

// A length of the <svg> element in pixels, with SVG's absolute units (as SDL_image's parser converts them).
double svgLength(const char* text) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text) return 0;
  std::string_view unit(end, std::strcspn(end, "\"' "));
  // A percentage of the <svg> element is of nothing the parser knows: it counts as no length (the parser
  // then takes the viewBox, else the drawing's own extent, which cannot be known before decoding).
  if (unit == "%") return 0;
  if (unit == "in") v *= 96;
  else if (unit == "cm") v *= 96 / 2.54;
  else if (unit == "mm") v *= 96 / 25.4;
  else if (unit == "pt") v *= 96 / 72.0;
  else if (unit == "pc") v *= 16;
  else if (unit == "em" || unit == "ex") v *= 16;
  return v;
}

// The size the file's <svg> element gives it (width and height, else the viewBox), or false when it gives
// none. SDL_image leaks the parsed image of an SVG without a size, and such a file could not be drawn anyway,
// so it is refused before parsing. `largest` is the largest side any of its width, height and viewBox
// attributes declares, however often they are repeated: what the cap is checked against, since the parser may
// take any of them.
bool svgSize(const std::string& text, double& width, double& height, double& largest) {
  size_t start = svgElement(text);
  if (start == std::string::npos) return false;
  size_t end = text.find('>', start);
  if (end == std::string::npos) return false;
  const std::string tag = text.substr(start, end - start);
  // Each value of the attribute, as the parser sees attributes: a name after a space or a quote, then '='.
  auto values = [&](std::string_view attribute) {
    std::vector<const char*> out;
    for (size_t at = tag.find(attribute); at != std::string::npos; at = tag.find(attribute, at + 1)) {
      const char before = at > 0 ? tag[at - 1] : ' ';
      if (before != ' ' && before != '\n' && before != '\t' && before != '\r' && before != '"' && before != '\'') continue;
      size_t eq = tag.find_first_not_of(" \t\r\n", at + attribute.size());
      if (eq == std::string::npos || tag[eq] != '=') continue;
      size_t q = tag.find_first_not_of(" \t\r\n", eq + 1);
      if (q == std::string::npos || (tag[q] != '"' && tag[q] != '\'')) continue;
      out.push_back(tag.c_str() + q + 1);
    }
    return out;
  };
  width = height = largest = 0;
  double boxWidth = 0, boxHeight = 0;
  for (const char* v : values("width")) {
    width = svgLength(v);
    largest = std::max(largest, width);
  }
  for (const char* v : values("height")) {
    height = svgLength(v);
    largest = std::max(largest, height);
  }
  for (const char* v : values("viewBox")) {
    double x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(v, "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &w, &h) != 4) continue;
    boxWidth = w;
    boxHeight = h;
    largest = std::max({largest, w, h});
  }
  if (std::isnan(largest)) largest = HUGE_VAL;
  if (width > 0 && height > 0) return true;
  width = boxWidth;
  height = boxHeight;
  return width > 0 && height > 0;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::string assetDir) : folder_(std::move(assetDir) + "/sprites/") {
  // SVG support is built into SDL2_image; IMG_Init only matters for the other formats, so PNG is enough here.
  imgReady_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
}

SpriteLibrary::~SpriteLibrary() {
  if (imgReady_) IMG_Quit();
}

bool SpriteLibrary::validName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  if (name.front() == '/' || name.back() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

SpriteLibrary::Entry& SpriteLibrary::entry(std::string_view name) {
  auto it = entries_.find(name);
  if (it != entries_.end()) return it->second;
  Entry e;
  if (!validName(name)) {
    Log::error("sprite: '" + std::string(name) + "' is not a valid sprite name");
  } else {
    std::string path = folder_ + std::string(name) + ".svg";
    double w = 0, h = 0, largest = 0;
    bool opened = true;
    try {
      e.bytes = readRegularFile(path, kMaxFileBytes);
    } catch (const LoadError& error) {
      Log::error("sprite: '" + std::string(name) + "' not loaded: " + error.what());
      opened = false;
    }
    const std::size_t nul = opened ? e.bytes.find('\0') : std::string::npos;
    if (nul != std::string::npos) {
      // The decoder reads the file as a C string, so it would see another file than the header read above.
      Log::error("sprite: '" + path + "' holds a NUL byte at offset " + std::to_string(nul) +
                 " (an SVG is text)");
      e.bytes.clear();
    } else if (opened && !svgSize(e.bytes, w, h, largest)) {
      Log::error("sprite: '" + path + "' is not an SVG with a size (an <svg> element with width and height or a viewBox)");
      e.bytes.clear();
    } else if (opened && !(largest <= kMaxDeclaredSide)) {
      char size[64];
      std::snprintf(size, sizeof size, "%.0fx%.0f", w, h);
      Log::error("sprite: '" + path + "' declares a size of " + size + " pixels (its largest side " +
                 std::to_string(static_cast<long long>(std::min(largest, 1e15))) + "); the limit is " +
                 std::to_string(static_cast<int>(kMaxDeclaredSide)) + " on each side");
      e.bytes.clear();
    } else if (opened) {
      if (std::optional<Vec2> known = headerSize(e.bytes)) {
        // The common case: the header says the size, so the file is decoded only when it is drawn.
        e.ok = true;
        e.size = *known;
      } else {
        // Units or attributes the header read cannot settle: a rasterisation tells the size. It is asked to
        // fit the size worked out above (within the cap): where the parser agrees, that is the authored size;
        // where it reads the file otherwise (another element, the drawing's extent), a decode at its own size
        // could cost gigabytes, and fitting keeps it within the cap.
        const int fitW = static_cast<int>(std::ceil(w)), fitH = static_cast<int>(std::ceil(h));
        SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, fitW, fitH) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!s || s->w <= 0 || s->h <= 0) {
          Log::error("sprite: '" + path + "' is not a readable SVG: " + IMG_GetError());
          e.bytes.clear();
        } else {
          e.ok = true;
          // The fitted size never exceeds the box but for the float rounding of the scale.
          e.size = {static_cast<float>(std::min(s->w, fitW)), static_cast<float>(std::min(s->h, fitH))};
        }
        if (s) SDL_FreeSurface(s);
      }
    }
  }
  return entries_.emplace(std::string(name), std::move(e)).first->second;
}

Vec2 SpriteLibrary::size(std::string_view name) {
  Entry& e = entry(name);
  return e.ok ? e.size : Vec2{};
}

const std::string* SpriteLibrary::source(std::string_view name) {
  Entry& e = entry(name);
  return e.ok ? &e.bytes : nullptr;
}

void SpriteLibrary::markBroken(std::string_view name, const std::string& why) {
  Entry& e = entry(name);
  if (!e.ok) return;
  // Its header was read without decoding it; a file that fails here is reported once and then missing.
  Log::error("sprite: '" + folder_ + std::string(name) + ".svg' is not a readable SVG: " + why);
  e.ok = false;
  e.bytes.clear();
}

SDL_Surface* SpriteLibrary::rasteriseSource(const std::string& svg, int width, int height, std::string& error) {
  width = width < 1 ? 1 : (width > kMaxRasterSide ? kMaxRasterSide : width);
  height = height < 1 ? 1 : (height > kMaxRasterSide ? kMaxRasterSide : height);
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!s) error = IMG_GetError();
  return s;
}

SDL_Surface* SpriteLibrary::rasterise(std::string_view name, int width, int height) {
  const std::string* svg = source(name);
  if (!svg) return nullptr;
  std::string error;
  SDL_Surface* s = rasteriseSource(*svg, width, height, error);
  if (!s) markBroken(name, error);
  return s;
}

}  // namespace rc
