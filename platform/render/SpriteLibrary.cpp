#include "platform/render/SpriteLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace rc {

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
    if (!in) {
      Log::error("sprite: '" + std::string(name) + "' not found (" + path + ")");
    } else {
      std::ostringstream ss;
      ss << in.rdbuf();
      e.bytes = ss.str();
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
  width = width < 1 ? 1 : width;
  height = height < 1 ? 1 : height;
  SDL_RWops* rw = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return s;
}

}  // namespace rc
