#include "platform/render/SpriteLibrary.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/render/SvgImage.h"

namespace rc {

namespace {

// What one sprite may cost. A sprite is rasterised at its declared size to learn it, and at its size on screen
// to draw it, so a small file declaring a huge size would cost gigabytes: the declared size and the file are
// capped, and a drawing size beyond any screen is cut to the cap.
constexpr double kMaxDeclaredSide = 2048;  // pixels, each of width and height
constexpr size_t kMaxFileBytes = 256u << 10;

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
    std::string_view part = name.substr(start,
                                        slash == std::string_view::npos ? std::string_view::npos : slash - start);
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
    bool opened = true;
    try {
      e.bytes = readRegularFile(path, kMaxFileBytes);
    } catch (const LoadError& error) {
      Log::error("sprite: '" + std::string(name) + "' not loaded: " + error.what());
      opened = false;
    }
    const std::size_t nul = opened ? e.bytes.find('\0') : std::string::npos;
    if (nul != std::string::npos) {
      // The parser reads the file as a C string, so it would see only the part before the NUL.
      Log::error("sprite: '" + path + "' holds a NUL byte at offset " + std::to_string(nul) + " (an SVG is text)");
      e.bytes.clear();
    } else if (opened) {
      check(path, e);
    }
  }
  return entries_.emplace(std::string(name), std::move(e)).first->second;
}

void SpriteLibrary::check(const std::string& path, Entry& e) {
  // The size is the parser's own (the one the rasteriser scales from), so nothing has to predict it.
  const SvgImage image = SvgImage::parse(e.bytes);
  const Vec2 declared = image.size();
  const std::string unsafe = image.unsafe();
  if (!image) {
    Log::error("sprite: '" + path +
               "' is not an SVG with a size (an <svg> element with width and height or a viewBox)");
  } else if (!(declared.x <= kMaxDeclaredSide && declared.y <= kMaxDeclaredSide)) {
    char size[96];
    std::snprintf(size, sizeof size, "%.0fx%.0f pixels (its largest side %.0f)", std::min(declared.x, 1e15f),
                  std::min(declared.y, 1e15f), std::min(std::max(declared.x, declared.y), 1e15f));
    Log::error("sprite: '" + path + "' declares a size of " + size + "; the limit is " +
               std::to_string(static_cast<int>(kMaxDeclaredSide)) + " on each side");
  } else if (!unsafe.empty()) {
    Log::error("sprite: '" + path + "' cannot be drawn safely: " + unsafe);
  } else {
    e.ok = true;
    // Rounded up, as the rasteriser rounds the surface at scale 1.
    e.size = {std::ceil(declared.x), std::ceil(declared.y)};
    return;
  }
  e.bytes.clear();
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

Result<SDL_Surface*> SpriteLibrary::rasteriseSource(const std::string& svg, int width, int height) {
  return SvgImage::parse(svg).rasterise(width, height);
}

SDL_Surface* SpriteLibrary::rasterise(std::string_view name, int width, int height) {
  const std::string* svg = source(name);
  if (!svg) return nullptr;
  Result<SDL_Surface*> s = rasteriseSource(*svg, width, height);
  if (!s) {
    markBroken(name, s.error().what());
    return nullptr;
  }
  return *s;
}

}  // namespace rc
