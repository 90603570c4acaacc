#pragma once
// RasterCache: sprite rasters kept between launches in a folder of their own (the window's default is the XDG
// cache: $XDG_CACHE_HOME/ricochet/rasters/, else ~/.cache/ricochet/rasters/), so that a later start uploads the
// first frame's sprites instead of rasterising them again.
//
// A raster is keyed by a hash of the SVG text and the size asked for; its file repeats the whole key (a second,
// independent hash of the text and its length, the size, the rasteriser's revision) and holds a checksum of its
// pixels. A file that is cut short, altered, from another build's rasteriser or for another text is ignored with
// one log line naming it, and written anew once the sprite is rasterised; it never reaches the screen.
//
// Any thread, several at once: load and store touch only the folder (storeLater hands the writing to a thread of
// the cache's own, so that the first frame does not wait for the disk). A file is written under a temporary name
// and renamed into place, so a reader never sees half of it and two writers of one raster each leave a whole one.
// It is not flushed to the disk: a file a power cut leaves incomplete fails its checksum and is made again.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct SDL_Surface;

namespace rc {

class RasterCache {
public:
  // `folder`: where the files go; made at the first store. An empty folder keeps nothing.
  explicit RasterCache(std::string folder);
  ~RasterCache();  // waits for the rasters storeLater was given
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // $XDG_CACHE_HOME/ricochet/rasters/ (an absolute XDG_CACHE_HOME), else $HOME/.cache/ricochet/rasters/; "" when
  // neither is set.
  static std::string defaultFolder();
  const std::string& folder() const { return folder_; }

  // The raster of `svg` asked for at width × height, as SpriteLibrary::rasteriseSource made it (RGBA32), or null
  // when none is kept or the file is not a sound one (logged). The caller owns the surface (SDL_FreeSurface).
  SDL_Surface* load(std::string_view svg, int width, int height) const;
  // Keeps the raster `surface` that `svg` gave at width × height. A failure (a read-only or full disk) is logged
  // once for the cache's life; the game goes on without it.
  void store(std::string_view svg, int width, int height, const SDL_Surface& surface);
  // The same on the cache's writing thread, which takes the surface (and frees it when written).
  void storeLater(std::string_view svg, int width, int height, SDL_Surface* surface);
  // Waits until every raster storeLater was given is written.
  void finishWrites();
  // Removes the least recently used files until the folder holds at most `maxBytes` of rasters (leftover
  // temporary files included). Not while another thread stores (call finishWrites first).
  void trim(uint64_t maxBytes) const;

  // The file a raster is kept in (for tests).
  std::string pathFor(std::string_view svg, int width, int height) const;
  // A 64-bit hash of a byte string (not cryptographic: for keys and checksums). Different seeds give
  // independent hashes.
  static uint64_t hash(const void* data, size_t size, uint64_t seed);

  // Raised whenever SvgImage's rasteriser (third_party/nanosvg, SvgImage::rasterise) may draw other pixels:
  // every file of an older revision is then ignored.
  static constexpr uint32_t kRasteriserRevision = 1;
  // What trim keeps by default: a few hundred sprites at phone sizes, a few dozen full-screen backgrounds.
  static constexpr uint64_t kDefaultMaxBytes = 96ull << 20;

private:
  // A raster on its way to its file: the key as the file repeats it, and the surface (owned while queued).
  struct Pending {
    std::string path;
    int askedW = 0, askedH = 0;
    uint64_t sourceSize = 0, sourceHash = 0;
    SDL_Surface* surface = nullptr;
  };
  bool prepare(std::string_view svg, int width, int height, const SDL_Surface& surface, Pending& out) const;
  void write(const Pending& pending, const SDL_Surface& surface) const;
  void writeQueued();

  std::string folder_;
  mutable std::atomic<bool> storeFailed_{false};
  std::mutex mutex_;
  std::deque<Pending> queue_;  // surfaces owned until written
  bool writing_ = false;       // the writer is running (or about to)
  std::thread writer_;
};

}  // namespace rc
