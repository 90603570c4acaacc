// Rasters kept between launches: a kept raster comes back pixel for pixel, only for the text and size it was
// made for; a file that is not sound (cut short, altered, another program's, another text's, another
// rasteriser's) is ignored with a line naming it and made again; a folder that cannot be written costs one log
// line and nothing else; trimming drops the least recently used files first.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/RasterCache.h"
#include "platform/render/SpriteBatchRaster.h"
#include "platform/render/SpriteLibrary.h"
#include "tests/support/SurfacePixels.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// Lets a unique_ptr own a surface, so that it is freed on every way out of a test, failed
// assertions included.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The gradient and the half-transparent circle give many different pixel values, alpha blending
// included, so a raster that came back shifted or altered would not pass for the original.
const std::string kSky =
    R"S(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"><defs><linearGradient id="g" x1="0" y1="0" )S"
    R"S(x2="0" y2="1"><stop offset="0" stop-color="#204080"/><stop offset="1" stop-color="#f0e0a0"/></linearGradient>)S"
    R"S(</defs><rect width="120" height="80" fill="url(#g)"/><circle cx="60" cy="40" r="23" fill="#f80" fill-opacity="0.6"/></svg>)S";
const std::string kDot =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><circle cx="10" cy="10" r="8" fill="#0c0"/></svg>)";

// Reports a failure in the calling test and returns null. The error text is streamed only when the
// expectation fails, so error() is not asked for after a success.
Surface rasterise(const std::string& svg, int w, int h) {
  Result<SDL_Surface*> made = SpriteLibrary::rasteriseSource(svg, w, h);
  EXPECT_TRUE(made) << made.error().text();
  return Surface(made ? *made : nullptr);
}

class RasterCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's folder.
    dir_ = fs::temp_directory_path() / ("ricochet-rasters-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run with the same id may have left. The folder is not created here: a
    // cache has to make its own.
    fs::remove_all(dir_);
    log_ = std::make_shared<MemoryLogSink>();
    Log::addSink(log_);
    Log::setStderr(false);
  }
  void TearDown() override {
    // The log is shared by the whole program, so a sink left in place would go on collecting lines
    // from later tests.
    Log::removeSink(log_);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::shared_ptr<MemoryLogSink> log_;
};

TEST_F(RasterCacheTest, AKeptRasterComesBackOnlyForItsTextAndSize) {
  RasterCache cache((dir_ / "rasters").string());
  Surface sky = rasterise(kSky, 300, 200);
  EXPECT_EQ(cache.load(kSky, 300, 200), nullptr) << "nothing kept yet";
  cache.store(kSky, 300, 200, *sky);
  // load hands over a surface the caller must free, hence the wrapper.
  Surface back(cache.load(kSky, 300, 200));
  EXPECT_TRUE(samePixels(sky.get(), back.get())) << "pixel for pixel the raster kept";
  // The rasteriser fits the picture inside the size asked for, so a size of another shape is another raster.
  for (auto [w, h] : {std::pair{301, 200}, std::pair{300, 201}, std::pair{200, 300}})
    EXPECT_EQ(cache.load(kSky, w, h), nullptr) << w << "x" << h;
  // One added space leaves the picture the same but is still another text: the source is matched
  // as written, not by what it draws.
  EXPECT_EQ(cache.load(kSky + " ", 300, 200), nullptr) << "another text";
  EXPECT_EQ(log_->entries().size(), 0u) << "a raster not kept is no fault";
}

TEST_F(RasterCacheTest, AnUnsoundFileIsIgnoredNamedAndMadeAgain) {
  struct Case {
    const char* what;
    // Receives the path of a sound file to damage, and the cache for the case that needs a second
    // file made.
    std::function<void(const fs::path& file, RasterCache& cache)> spoil;
    const char* logged;
  };
  // Opening for both reading and writing keeps the existing content, so only the bytes given are
  // replaced and the length stays the same. The stream closes on return, before the cache reads
  // the file.
  auto patch = [](const fs::path& file, std::streamoff at, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  // Pixels start after a 56-byte header at 4 bytes each, so 56 + 4 × 517 + 1 is the second byte of
  // pixel 517, and a cut to 20 bytes ends inside the header. The four-byte values are built with
  // an explicit length because they contain zero bytes, at which a plain literal would end.
  const Case cases[] = {
      {"cut short", [](const fs::path& f, RasterCache&) { fs::resize_file(f, fs::file_size(f) - 7); },
       "does not match"},
      {"cut inside the header", [](const fs::path& f, RasterCache&) { fs::resize_file(f, 20); },
       "shorter than its header"},
      {"empty", [](const fs::path& f, RasterCache&) { fs::resize_file(f, 0); }, "shorter than its header"},
      {"a pixel altered", [&](const fs::path& f, RasterCache&) { patch(f, 56 + 4 * 517 + 1, "\x5a"); }, "checksum"},
      {"another program's file", [&](const fs::path& f, RasterCache&) { patch(f, 0, "PNG\r\n"); }, "not a raster file"},
      {"another rasteriser's", [&](const fs::path& f, RasterCache&) { patch(f, 8, std::string("\x07\0\0\0", 4)); },
       "another revision"},
      {"a size that lies", [&](const fs::path& f, RasterCache&) { patch(f, 20, std::string("\x10\0\0\0", 4)); },
       "does not match"},
      {"another text's raster under this name",
       [](const fs::path& f, RasterCache& cache) {
         // The dot's file is sound in itself and of the same size; only the text it was made for
         // differs. This checks that a file is not accepted by its name alone.
         Surface dot = rasterise(kDot, 64, 64);
         cache.store(kDot, 64, 64, *dot);
         fs::rename(cache.pathFor(kDot, 64, 64), f);
       },
       "another sprite or size"},
      {"a folder in its place",
       [](const fs::path& f, RasterCache&) {
         fs::remove(f);
         fs::create_directories(f);
       },
       "not a regular file"},
  };
  Surface sky = rasterise(kSky, 64, 64);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with an empty folder and an empty log, so the counts of 1 below belong to
    // this case alone.
    fs::remove_all(dir_);
    log_->clear();
    RasterCache cache(dir_.string());
    cache.store(kSky, 64, 64, *sky);
    const fs::path file = cache.pathFor(kSky, 64, 64);
    ASSERT_TRUE(fs::exists(file));
    c.spoil(file, cache);
    EXPECT_EQ(cache.load(kSky, 64, 64), nullptr);
    EXPECT_EQ(log_->count(c.logged), 1) << (log_->texts().empty() ? "nothing logged" : log_->texts().front());
    EXPECT_EQ(log_->count(file.string()), 1) << "the line names the file";
    // The folder is taken away so that the name is free for the new file.
    if (fs::is_directory(file)) fs::remove_all(file);
    cache.store(kSky, 64, 64, *sky);  // the sprite rasterised again
    Surface back(cache.load(kSky, 64, 64));
    EXPECT_TRUE(samePixels(sky.get(), back.get())) << "kept anew";
  }
}

TEST_F(RasterCacheTest, AFolderThatCannotBeWrittenCostsOneLogLine) {
  fs::create_directories(dir_);
  // A path below a regular file cannot be created by any user, root included, which removing write
  // permission would not ensure.
  std::ofstream(dir_ / "a-file") << "in the way";
  RasterCache cache((dir_ / "a-file" / "rasters").string());
  Surface sky = rasterise(kSky, 64, 64), dot = rasterise(kDot, 32, 32);
  cache.store(kSky, 64, 64, *sky);
  cache.store(kDot, 32, 32, *dot);
  EXPECT_EQ(cache.load(kSky, 64, 64), nullptr);
  // Two stores and a load have met the unusable folder by now, yet the line may appear only once.
  EXPECT_EQ(log_->count("not kept between launches"), 1) << "said once, not per sprite";
}

TEST_F(RasterCacheTest, WorkersReadWhatAnEarlierBatchLeftToTheWriter) {
  RasterCache cache(dir_.string());
  // kSky appears twice at different widths, so the cache must keep two rasters of one text apart.
  // The batch is given pointers, so the strings have to outlive it.
  const std::string* sources[] = {&kSky, &kDot, &kSky};
  const int widths[] = {240, 50, 96};
  std::vector<Surface> made;
  {
    // The inner scope ends this batch, and its workers with it, before the second batch is made.
    SpriteBatchRaster batch(3, &cache);
    for (int i = 0; i < 3; ++i) batch.add(sources[i], widths[i], 4096);
    for (SpriteBatchRaster::Job& job : batch.finish()) {
      // The folder is still empty, so all three have to be rasterised.
      EXPECT_FALSE(job.kept);
      // Takes the surface out of the job and leaves null behind, so that it has one owner. It is
      // kept for the comparison with the second batch.
      made.emplace_back(std::exchange(job.result, nullptr));
      // As the renderer does once it has uploaded a new raster: the cache's writer takes a copy.
      cache.storeLater(*job.svg, job.width, job.height, SDL_DuplicateSurface(made.back().get()));
    }
  }
  // Waits for the writer. Without this the second batch could look for files not yet written and
  // rasterise again.
  cache.finishWrites();
  SpriteBatchRaster again(3, &cache);
  for (int i = 0; i < 3; ++i) again.add(sources[i], widths[i], 4096);
  std::deque<SpriteBatchRaster::Job>& jobs = again.finish();
  // Relies on the jobs keeping the order in which they were added, in both batches.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(jobs[i].kept) << i;
    EXPECT_TRUE(samePixels(jobs[i].result, made[i].get())) << i;
  }
}

TEST_F(RasterCacheTest, TrimDropsTheLeastRecentlyUsedFirst) {
  RasterCache cache(dir_.string());
  // The size is the 56-byte header plus 120 × 80 × 4 bytes of pixels.
  Surface sky = rasterise(kSky, 120, 80);  // 38,456 bytes a file
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 4; ++i) {
    // Trailing spaces make four different texts, and so four files, of equal size since all hold
    // the same surface.
    const std::string text = kSky + std::string(static_cast<size_t>(i), ' ');
    cache.store(text, 120, 80, *sky);
    // Dates the files 40, 30, 20 and 10 minutes back. Set after the store, as writing the file
    // gives it the present time.
    fs::last_write_time(cache.pathFor(text, 120, 80), now - std::chrono::minutes(10 * (4 - i)));
  }
  // The oldest one is read now, and so becomes the most recently used.
  Surface used(cache.load(kSky, 120, 80));
  ASSERT_TRUE(used);
  const uint64_t each = fs::file_size(cache.pathFor(kSky, 120, 80));
  // Room for two files and 10 bytes, not for a third. From most to least recent the order is now i
  // = 0, just read, then 3, 2 and 1, so 1 and 2 have to go.
  cache.trim(2 * each + 10);
  EXPECT_TRUE(fs::exists(cache.pathFor(kSky, 120, 80))) << "just used";
  EXPECT_FALSE(fs::exists(cache.pathFor(kSky + " ", 120, 80))) << "the oldest not used since";
  EXPECT_FALSE(fs::exists(cache.pathFor(kSky + "  ", 120, 80)));
  EXPECT_TRUE(fs::exists(cache.pathFor(kSky + "   ", 120, 80)));
}

}  // namespace
}  // namespace rc::test
