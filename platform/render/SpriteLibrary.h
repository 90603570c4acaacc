#pragma once
// SpriteLibrary: the SVG sprites of assets/sprites/ by name. Reads each file once, knows its authored size and
// rasterises it (SvgImage: SDL_image's own nanosvg, mended) at any pixel size. Private to platform/render; the renderers cache the results.
//
// A sprite name is a plain file stem ("Stickman", "ui/ButtonGreen" may use sub-folders); a name that could
// leave the sprite folder ("..", an absolute path, a backslash) or names no file is refused with one log line
// per name and treated as missing. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

struct SDL_Surface;

namespace rc {

class SpriteLibrary {
public:
  explicit SpriteLibrary(std::string assetDir);
  ~SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // The authored size (SVG width/height), or (0, 0) for a missing or broken sprite.
  Vec2 size(std::string_view name);
  // Rasterises at width × height pixels (both at least 1). Null for a missing or broken sprite.
  // The caller owns the surface (SDL_FreeSurface).
  SDL_Surface* rasterise(std::string_view name, int width, int height);

  // The file's text for a sprite that is not known to be broken, else null. The text stays where it is for
  // the library's life (or until markBroken), so a worker thread may rasterise it with rasteriseSource while the
  // main thread waits.
  const std::string* source(std::string_view name);
  // A sprite whose source did not rasterise: logged once with `why`, missing from then on.
  void markBroken(std::string_view name, const std::string& why);
  // Rasterises an SVG text at width × height (each clamped to 1..4096). Null on failure, with the decoder's
  // message in `error`. Any thread; touches no library state.
  static Result<SDL_Surface*> rasteriseSource(const std::string& svg, int width, int height);
  // Forgets every file read: the next use of a name reads it again. No rasterising may be under way.
  void forget() { entries_.clear(); }
  // Whether a name may be used to build a path inside the sprite folder.
  static bool validName(std::string_view name);
  const std::string& folder() const { return folder_; }

private:
  struct Entry {
    bool ok = false;
    std::string bytes;  // the SVG file
    Vec2 size;
  };
  Entry& entry(std::string_view name);
  // Parses a read file once: keeps it (ok, with its size) or logs why not and clears it.
  static void check(const std::string& path, Entry& e);

  std::string folder_;
  bool imgReady_ = false;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace rc
