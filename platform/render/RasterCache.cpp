/*
 * Stores pixel surfaces as checksummed files named by a hash of their SVG text and the size asked
 * for, and reads them back. Loading checks the header, then the file length, then the pixels, and
 * gives null at the first mismatch. Storing goes through one gate that computes the key, then
 * writes either on the caller's thread or on a background thread fed by a queue. The mutex guards
 * the queue, the running flag and the thread handle, while an atomic flag turns storing off after
 * the first failure. Trimming deletes the files with the oldest modification time, which a
 * successful load renews.
 */
#include "platform/render/RasterCache.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace rc {

namespace {

namespace fs = std::filesystem;

// The file: this header, then the rows of RGBA32 pixels, width × 4 bytes each, top row first. Native byte order:
// a file from a machine of the other order fails the magic.
struct Header {
  uint64_t magic;
  uint32_t revision;
  uint32_t askedW, askedH;  // the size asked for (the key)
  uint32_t w, h;            // the raster's own
  uint32_t reserved;
  uint64_t sourceSize;
  uint64_t sourceHash;  // seeded apart from the hash in the file name
  uint64_t pixelHash;
};
// The struct goes to disk as raw bytes, so its layout is the file format. The six 32-bit fields,
// `reserved` among them, fill 24 bytes after the magic and put sourceSize at offset 32 with no
// padding.
static_assert(sizeof(Header) == 56);

constexpr uint64_t kMagic = 0x3152545341524352ull;  // "RCRASTR1" read as little-endian
// Changing a seed makes every kept file useless: a new name seed looks for other names, and new
// source or pixel seeds fail the comparisons in load.
constexpr uint64_t kNameSeed = 0x5249434f43484554ull, kSourceSeed = 0x9e3779b97f4a7c15ull,
                   kPixelSeed = 0x2545f4914f6cdd1dull;
// Applied both in prepare and in load, so nothing is written that load would refuse for its size.
// It bounds the pixels of one file to 4096 × 4096 × 4 bytes, 64 MiB.
constexpr int kLargestSide = 4096;

// `r` must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
uint64_t finish(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  return x ^ (x >> 33);
}
// memcpy because the input may be unaligned, as string data and tails of rows can be.
uint64_t word(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// One read may return fewer bytes than asked, so it loops until `size` is used up. End of file
// before that counts as failure.
bool readAll(int fd, void* into, size_t size) {
  auto* p = static_cast<unsigned char*>(into);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool writeAll(int fd, const void* from, size_t size) {
  const auto* p = static_cast<const unsigned char*>(from);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Owns the descriptor. Code that closes it by hand must set `fd` to -1 first, as write does, or it
// would be closed twice.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// The checksum of a surface's pixel rows (pitch padding left out).
uint64_t pixelHash(const SDL_Surface& s) {
  // Each row's hash seeds the next, so the order of rows counts. Leaving the padding out lets the
  // sum match when the loaded surface has another pitch than the stored one.
  uint64_t h = kPixelSeed;
  const size_t row = static_cast<size_t>(s.w) * 4;
  for (int y = 0; y < s.h; ++y)
    h = RasterCache::hash(static_cast<const unsigned char*>(s.pixels) + static_cast<size_t>(y) * s.pitch, row, h);
  return h;
}

}  // namespace

uint64_t RasterCache::hash(const void* data, size_t size, uint64_t seed) {
  // Four independent lanes, so that a 4 MB background checks in well under a millisecond.
  const auto* p = static_cast<const unsigned char*>(data);
  constexpr uint64_t k1 = 0x87c37b91114253d5ull, k2 = 0x4cf5ad432745937full;
  uint64_t lane[4] = {seed ^ k1, seed ^ k2, rotl(seed, 17) ^ k1, rotl(seed, 41) ^ k2};
  size_t i = 0;
  // For 45 bytes this takes one block of 32, the word loop below takes 8 and the tail the last 5.
  for (; i + 32 <= size; i += 32)
    for (int l = 0; l < 4; ++l) lane[l] = rotl(lane[l] ^ (word(p + i + 8 * l) * k1), 31) * k2;
  // The length is mixed in because the tail is padded with zeros: without it, inputs differing
  // only in trailing zero bytes could hash alike.
  uint64_t h = seed ^ (size * k2);
  for (uint64_t v : lane) h = rotl(h ^ finish(v), 27) * 5 + 0x52dce729;
  for (; i + 8 <= size; i += 8) h = rotl(h ^ (word(p + i) * k1), 31) * k2;
  uint64_t tail = 0;
  // At most 7 bytes are left here. They are gathered one by one, since reading a whole word would
  // run past the end of the input.
  for (size_t b = 0; i + b < size; ++b) tail |= static_cast<uint64_t>(p[i + b]) << (8 * b);
  return finish(h ^ (tail * k1) ^ rotl(tail, 23));
}

// pathFor joins folder and name directly, hence the slash. An empty folder stays empty, because
// load, prepare and trim take that as the sign to do nothing.
RasterCache::RasterCache(std::string folder) : folder_(std::move(folder)) {
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

std::string RasterCache::defaultFolder() {
  // A relative or empty value is passed over and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
    return std::string(xdg) + "/ricochet/rasters/";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return std::string(home) + "/.cache/ricochet/rasters/";
  return {};
}

std::string RasterCache::pathFor(std::string_view svg, int width, int height) const {
  char name[64];
  // The longest name is 16 hex digits, two ints of up to 11 characters, two separators and the 7
  // of the extension: 47, which fits the buffer.
  std::snprintf(name, sizeof name, "%016llx-%dx%d.raster",
                static_cast<unsigned long long>(hash(svg.data(), svg.size(), kNameSeed)), width, height);
  return folder_ + name;
}

// Null means the caller has to rasterise, whatever the cause. A missing file is silent, since that
// is the normal first run; a file that fails a check is logged.
SDL_Surface* RasterCache::load(std::string_view svg, int width, int height) const {
  if (folder_.empty()) return nullptr;
  const std::string path = pathFor(svg, width, height);
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return nullptr;  // not kept yet
  auto ignored = [&](const char* why) -> SDL_Surface* {
    Log::warning("render: ignoring the kept raster '" + path + "': " + why + "; it is made again");
    return nullptr;
  };
  struct stat st {};
  Header head{};
  if (fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return ignored("not a regular file");
  if (!readAll(file.fd, &head, sizeof head)) return ignored("shorter than its header");
  if (head.magic != kMagic) return ignored("not a raster file of this program");
  if (head.revision != kRasteriserRevision) return ignored("made by another revision of the rasteriser");
  // The file name holds only one hash, so two texts could share it. The length and the second hash
  // tell them apart.
  if (head.askedW != static_cast<uint32_t>(width) || head.askedH != static_cast<uint32_t>(height) ||
      head.sourceSize != svg.size() || head.sourceHash != hash(svg.data(), svg.size(), kSourceSeed))
    return ignored("kept for another sprite or size");
  // Checked before the sizes are multiplied, cast to int or used to allocate, as they come
  // straight from the file.
  if (head.w < 1 || head.h < 1 || head.w > kLargestSide || head.h > kLargestSide)
    return ignored("a raster size out of range");
  const uint64_t pixels = static_cast<uint64_t>(head.w) * head.h * 4;
  // A 100 × 50 raster needs 20000 bytes of pixels and 56 of header, so exactly 20056. A longer
  // file is refused as well as a shorter one.
  if (static_cast<uint64_t>(st.st_size) != sizeof head + pixels) return ignored("its length does not match its size");
  std::unique_ptr<SDL_Surface, SurfaceFree> surface(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(head.w), static_cast<int>(head.h), 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return nullptr;  // out of memory: rasterised instead
  const size_t row = static_cast<size_t>(head.w) * 4;
  auto* base = static_cast<unsigned char*>(surface->pixels);
  bool whole = true;
  // Rows in the file have no padding, so one read does only when the surface has none either.
  if (static_cast<size_t>(surface->pitch) == row) {
    whole = readAll(file.fd, base, row * head.h);
  } else {
    for (int y = 0; whole && y < surface->h; ++y)
      whole = readAll(file.fd, base + static_cast<size_t>(y) * surface->pitch, row);
  }
  if (!whole) return ignored("cut short");
  if (pixelHash(*surface) != head.pixelHash) return ignored("its pixels do not match their checksum");
  // Used now: trim keeps it over rasters no start has asked for lately.
  ::futimens(file.fd, nullptr);
  return surface.release();
}

// The gate for both ways of storing. It copies everything the file needs from `svg` into `out`, so
// the text need not outlive a storeLater call. A relaxed load is enough: a stale value costs only
// one more attempt.
bool RasterCache::prepare(std::string_view svg, int width, int height, const SDL_Surface& surface, Pending& out) const {
  if (folder_.empty() || storeFailed_.load(std::memory_order_relaxed)) return false;
  if (!surface.format || surface.format->format != SDL_PIXELFORMAT_RGBA32 || surface.w < 1 || surface.h < 1 ||
      surface.w > kLargestSide || surface.h > kLargestSide)
    return false;
  out.path = pathFor(svg, width, height);
  out.askedW = width;
  out.askedH = height;
  out.sourceSize = svg.size();
  out.sourceHash = hash(svg.data(), svg.size(), kSourceSeed);
  return true;
}

void RasterCache::store(std::string_view svg, int width, int height, const SDL_Surface& surface) {
  Pending pending;
  if (prepare(svg, width, height, surface, pending)) write(pending, surface);
}

// Takes the surface on every path: when it is refused it is freed here, and SDL accepts null for
// that.
void RasterCache::storeLater(std::string_view svg, int width, int height, SDL_Surface* surface) {
  Pending pending;
  if (!surface || !prepare(svg, width, height, *surface, pending)) {
    SDL_FreeSurface(surface);
    return;
  }
  pending.surface = surface;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(pending));
  // A set flag means the writer has yet to lock the mutex and look at the queue again, so it will
  // find this entry.
  if (writing_) return;
  // Assigning to a joinable std::thread would terminate the program. Joining under the lock cannot
  // deadlock, as a writer that cleared the flag never locks again.
  if (writer_.joinable()) writer_.join();  // it found the queue empty and is ending
  writing_ = true;
  writer_ = std::thread([this] { writeQueued(); });
}

void RasterCache::writeQueued() {
  while (true) {
    Pending next;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        // Cleared under the same lock as the empty check; otherwise an entry queued between the
        // two would wait with no thread to write it.
        writing_ = false;
        return;
      }
      next = std::move(queue_.front());
      queue_.pop_front();
    }
    // Outside the lock, so storeLater never waits for the disk here.
    write(next, *next.surface);
    SDL_FreeSurface(next.surface);
  }
}

void RasterCache::finishWrites() {
  std::unique_lock lock(mutex_);
  if (!writer_.joinable()) return;
  std::thread writer = std::move(writer_);
  // The writer needs the mutex to take its next entry, so joining while holding it would deadlock.
  lock.unlock();
  writer.join();  // it ends once the queue is empty
}

// The writer uses this object's members, so it must end before they are destroyed.
RasterCache::~RasterCache() { finishWrites(); }

void RasterCache::write(const Pending& pending, const SDL_Surface& surface) const {
  auto failed = [&](const std::string& why) {
    // The exchange lets only the first failure log, and from then on prepare refuses new rasters.
    if (!storeFailed_.exchange(true)) Log::warning("render: sprite rasters are not kept between launches: " + why);
  };
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return failed("cannot make '" + folder_ + "': " + ec.message());
  const std::string& path = pending.path;
  // A name no other writer uses: this process and thread, and a count.
  static std::atomic<uint64_t> count{0};
  char suffix[96];
  std::snprintf(suffix, sizeof suffix, ".%d.%zx.%llu.tmp", static_cast<int>(::getpid()),
                std::hash<std::thread::id>{}(std::this_thread::get_id()),
                static_cast<unsigned long long>(count.fetch_add(1)));
  // Kept in the same folder so that the rename stays on one file system, and ending in .tmp so
  // that trim recognises leftovers.
  const std::string temporary = path + suffix;
  Header head{kMagic,
              kRasteriserRevision,
              static_cast<uint32_t>(pending.askedW),
              static_cast<uint32_t>(pending.askedH),
              static_cast<uint32_t>(surface.w),
              static_cast<uint32_t>(surface.h),
              0,
              pending.sourceSize,
              pending.sourceHash,
              pixelHash(surface)};
  bool ok = false;
  {
    Fd file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0) return failed("cannot write '" + temporary + "': " + std::strerror(errno));
    ok = writeAll(file.fd, &head, sizeof head);
    const size_t row = static_cast<size_t>(surface.w) * 4;
    for (int y = 0; ok && y < surface.h; ++y)
      ok = writeAll(file.fd, static_cast<const unsigned char*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch,
                    row);
    // Saved first because close and unlink may overwrite errno.
    const int err = errno;
    // The close stands before `&& ok` so that it runs even after a failed write.
    ok = ::close(std::exchange(file.fd, -1)) == 0 && ok;
    if (!ok) {
      ::unlink(temporary.c_str());
      return failed("cannot write '" + temporary + "': " + std::strerror(err));
    }
  }
  // Replaces an existing file of that name in one step; a reader that has the old one open keeps
  // reading it.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temporary.c_str());
    failed("cannot rename '" + temporary + "' to '" + path + "': " + std::strerror(err));
  }
}

void RasterCache::trim(uint64_t maxBytes) const {
  if (folder_.empty()) return;
  struct Kept {
    fs::path path;
    fs::file_time_type used;
    uint64_t bytes;
  };
  std::vector<Kept> kept;
  uint64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool ours = name.ends_with(".raster") || name.ends_with(".tmp");
    // Separate from `ec`, which ends the loop, so an error on one file skips only that file.
    std::error_code e;
    if (!ours || !it->is_regular_file(e)) continue;
    const uint64_t bytes = it->file_size(e);
    const fs::file_time_type used = it->last_write_time(e);
    if (e) continue;
    // A temporary file is another start's store under way, unless it was left by one that ended long ago.
    if (name.ends_with(".tmp") && used > fs::file_time_type::clock::now() - std::chrono::hours(1)) continue;
    kept.push_back({it->path(), used, bytes});
    total += bytes;
  }
  if (total <= maxBytes) return;
  // Oldest first. With files of 40, 30 and 50 MB from oldest to newest and a limit of 96, removing
  // the first leaves 80 and the loop stops.
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
  for (const Kept& k : kept) {
    if (total <= maxBytes) break;
    std::error_code e;
    // Only a file really removed lowers the total; otherwise the loop goes on to the next oldest.
    if (fs::remove(k.path, e)) total -= k.bytes;
  }
}

}  // namespace rc
