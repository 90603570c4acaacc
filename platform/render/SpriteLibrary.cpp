#include "platform/render/SpriteLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace rc {

namespace {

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
// so it is refused before parsing.
bool svgSize(const std::string& text, double& width, double& height) {
  size_t start = text.find("<svg");
  if (start == std::string::npos) return false;
  size_t end = text.find('>', start);
  if (end == std::string::npos) return false;
  std::string tag = text.substr(start, end - start);
  auto number = [&](const char* attribute) -> double {
    for (size_t at = tag.find(attribute); at != std::string::npos; at = tag.find(attribute, at + 1)) {
      if (at > 0 && tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t' && tag[at - 1] != '\r') continue;
      size_t q = tag.find_first_of("\"'", at);
      if (q == std::string::npos) return 0;
      size_t eq = tag.find('=', at);
      if (eq == std::string::npos || eq > q) return 0;
      return svgLength(tag.c_str() + q + 1);
    }
    return 0;
  };
  width = number("width");
  height = number("height");
  if (width > 0 && height > 0) return true;
  size_t vb = tag.find("viewBox");
  if (vb == std::string::npos) return false;
  size_t q = tag.find_first_of("\"'", vb);
  if (q == std::string::npos) return false;
  double x = 0, y = 0;
  return std::sscanf(tag.c_str() + q + 1, "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &x, &y, &width, &height) == 4 &&
         width > 0 && height > 0;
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
    std::ifstream in(path, std::ios::binary);
    bool opened = static_cast<bool>(in);
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(path, ec);
    const auto bytes = opened && !folder ? std::filesystem::file_size(path, ec) : 0;
    double w = 0, h = 0;
    if (!opened || folder) {
      Log::error("sprite: '" + std::string(name) + "' not found (" + path + (folder ? " is a directory)" : ")"));
      opened = false;
    } else if (ec || bytes > kMaxFileBytes) {
      Log::error("sprite: '" + path + "' is too large (" + std::to_string(bytes) + " bytes; the limit is " +
                 std::to_string(kMaxFileBytes) + ")");
      opened = false;
    } else {
      std::ostringstream ss;
      ss << in.rdbuf();
      e.bytes = ss.str();
    }
    if (opened && !svgSize(e.bytes, w, h)) {
      Log::error("sprite: '" + path + "' is not an SVG with a size (an <svg> element with width and height or a viewBox)");
      e.bytes.clear();
    } else if (opened && !(w <= kMaxDeclaredSide && h <= kMaxDeclaredSide)) {
      char size[64];
      std::snprintf(size, sizeof size, "%.0fx%.0f", w, h);
      Log::error("sprite: '" + path + "' declares a size of " + size + " pixels; the limit is " +
                 std::to_string(static_cast<int>(kMaxDeclaredSide)) + " on each side");
      e.bytes.clear();
    } else if (opened) {
      // The natural size comes from a rasterisation at the authored size; SVG sprites are small.
      SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
      SDL_Surface* s = rw ? IMG_LoadSVG_RW(rw) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (!s || s->w <= 0 || s->h <= 0) {
        Log::error("sprite: '" + path + "' is not a readable SVG: " + IMG_GetError());
        e.bytes.clear();
      } else {
        e.ok = true;
        e.size = {static_cast<float>(s->w), static_cast<float>(s->h)};
      }
      if (s) SDL_FreeSurface(s);
    }
  }
  return entries_.emplace(std::string(name), std::move(e)).first->second;
}

Vec2 SpriteLibrary::size(std::string_view name) {
  Entry& e = entry(name);
  return e.ok ? e.size : Vec2{};
}

SDL_Surface* SpriteLibrary::rasterise(std::string_view name, int width, int height) {
  Entry& e = entry(name);
  if (!e.ok) return nullptr;
  width = width < 1 ? 1 : (width > kMaxRasterSide ? kMaxRasterSide : width);
  height = height < 1 ? 1 : (height > kMaxRasterSide ? kMaxRasterSide : height);
  SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return s;
}

}  // namespace rc
