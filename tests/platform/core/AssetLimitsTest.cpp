// What one asset may cost: a scene's objects, a chain of templates, a sprite's declared size and file, a sound's
// chunks. Each over-limit file gives one clear error naming the file and the limit, and the game goes on.
#include <SDL.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioDevice.h"
#include "platform/render/SpriteLibrary.h"
#include "tests/support/TestWorld.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

class AssetLimits : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-limits-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* sub : {"scenes", "templates", "sprites", "sounds", "resources"})
      fs::create_directories(dir_ / sub);
    put("project.json", R"({"scenes":[{"name":"Small","file":"scenes/Small.json"},
                                      {"name":"Huge","file":"scenes/Huge.json"},
                                      {"name":"Deep","file":"scenes/Deep.json"},
                                      {"name":"Folder","file":"scenes/Folder.json"}]})");
    put("scenes/Small.json", R"({"objects":[{"name":"Still here"}]})");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void put(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  // A world on this folder with the small scene running.
  std::unique_ptr<test::TestWorld> world() {
    test::TestWorldOptions o;
    o.assetDir = dir_.string();
    auto w = std::make_unique<test::TestWorld>(o);
    EXPECT_TRUE(w->engine().loadSceneNow("Small"));
    return w;
  }
  // Loads `scene` as the game does (at the end of a frame) and checks that the small scene went on.
  void expectRefused(test::TestWorld& w, const char* scene, const std::string& says) {
    w->loadScene(scene);
    w.step(2);
    EXPECT_TRUE(w.log().contains(says)) << "expected '" << says << "' in the log";
    EXPECT_EQ(w->activeSceneName(), "Small");
    EXPECT_NE(w->find("Still here"), nullptr);
    w.step(5);  // and it runs on
  }
  fs::path dir_;
};

TEST_F(AssetLimits, ASceneOfAHundredThousandObjectsIsRefused) {
  std::string text = R"({"objects":[)";
  for (int i = 0; i < 100000; ++i) text += (i ? ",{\"name\":\"o" : "{\"name\":\"o") + std::to_string(i) + "\"}";
  put("scenes/Huge.json", text + "]}");
  auto held = world();
  test::TestWorld& w = *held;
  expectRefused(w, "Huge", (dir_ / "scenes/Huge.json").string());
  EXPECT_TRUE(w.log().contains("the file builds more than 20000 objects (template copies included), the limit"));
}

TEST_F(AssetLimits, TemplateCopiesCountTowardsTheObjectLimit) {
  // 100 objects in the template, 300 copies of it: a short file that builds 30000 objects.
  std::string kids;
  for (int i = 0; i < 99; ++i) kids += (i ? ",{\"name\":\"k" : "{\"name\":\"k") + std::to_string(i) + "\"}";
  put("templates/Crowd.json", R"({"name":"Crowd","children":[)" + kids + "]}");
  std::string copies;
  for (int i = 0; i < 300; ++i) copies += (i ? "," : "") + std::string(R"({"template":"Crowd"})");
  put("scenes/Huge.json", R"({"objects":[)" + copies + "]}");
  auto held = world();
  test::TestWorld& w = *held;
  expectRefused(w, "Huge", "more than 20000 objects");
}

TEST_F(AssetLimits, AChainOfTemplatesDeeperThanSixteenIsRefused) {
  // T0 copies T1, which copies T2, ... T19.
  for (int i = 0; i < 20; ++i) {
    std::string copy = i < 19 ? R"(,"children":[{"template":"T)" + std::to_string(i + 1) + "\"}]" : "";
    put("templates/T" + std::to_string(i) + ".json", "{\"name\":\"T" + std::to_string(i) + "\"" + copy + "}");
  }
  put("scenes/Deep.json", R"({"objects":[{"template":"T0"}]})");
  auto held = world();
  test::TestWorld& w = *held;
  expectRefused(w, "Deep", "templates nested deeper than 16 (copied from 'T15'), the limit for a chain");
  EXPECT_TRUE(w.log().contains((dir_ / "templates/T16.json").string()));
  // A chain within the limit builds.
  w->loadSceneFromText(R"({"objects":[{"template":"T8"}]})");
  EXPECT_NE(w->find("T19"), nullptr);
}

TEST_F(AssetLimits, ADirectoryWhereAFileBelongsIsSaidToBeOne) {
  fs::create_directories(dir_ / "scenes/Folder.json");
  fs::create_directories(dir_ / "templates/Dir.json");
  auto held = world();
  test::TestWorld& w = *held;
  expectRefused(w, "Folder", (dir_ / "scenes/Folder.json").string() + ": is a directory, not a file");
  EXPECT_THROW(w->loadSceneFromText(R"({"objects":[{"template":"Dir"}]})"), LoadError);
  EXPECT_TRUE(w.log().contains("templates/Dir.json: is a directory, not a file"));
  EXPECT_FALSE(w.log().contains("9223372036854775807"));
}

TEST_F(AssetLimits, ANamedPipeWhereAFileBelongsIsRefusedWithoutWaitingForAWriter) {
  // Opening a pipe to read it waits for a writer that never comes: each loader must refuse it at once.
  for (const char* name : {"scenes/Folder.json", "templates/Pipe.json", "sprites/Pipe.svg", "sounds/Pipe.wav"})
    ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0600), 0) << name;
  auto held = world();
  test::TestWorld& w = *held;
  expectRefused(w, "Folder", (dir_ / "scenes/Folder.json").string() + ": is a named pipe, not a regular file");
  EXPECT_THROW(w->loadSceneFromText(R"({"objects":[{"template":"Pipe"}]})"), LoadError);
  EXPECT_TRUE(w.log().contains("templates/Pipe.json: is a named pipe, not a regular file"));
  SpriteLibrary sprites(dir_.string());
  EXPECT_EQ(sprites.size("Pipe"), Vec2{});
  EXPECT_TRUE(w.log().contains("sprites/Pipe.svg: is a named pipe, not a regular file"));
  EXPECT_EQ(AudioDevice::checkFile((dir_ / "sounds/Pipe.wav").string()), "is a named pipe, not a regular file");
  // A sound played by a scene is looked for, found and refused.
  w->loadSceneFromText(
      R"({"objects":[{"name":"Speaker","components":[{"type":"AudioSource","clip":"Pipe","playOnAwake":true}]}]})");
  w.step(2);
  EXPECT_TRUE(w.log().contains("sounds/Pipe.wav' does not load: is a named pipe, not a regular file"));
}

TEST_F(AssetLimits, ASpriteDeclaringAHugeSizeOrTooLargeAFileIsRefused) {
  put("sprites/Huge.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000"><rect width="9" height="9"/></svg>)");
  put("sprites/Inches.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100in" height="1in"/>)");
  put("sprites/Fat.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><!--)" +
                             std::string(300 * 1024, 'x') + "--></svg>");
  // The parser takes an attribute right after a quote, and a repeated one: the cap holds for every one.
  put("sprites/Sneaky.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" xmlviewBox="0 5 30 2"viewBox="0 0 3000 5">)"
                            R"(<rect width="9" height="9"/></svg>)");
  put("sprites/Twice.svg", R"(<svg width="20" height="20" width="9000"/>)");
  put("sprites/Nul.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="32" x=")") +
                             std::string(3, '\0') + R"(" viewBox="0 0 32 32"><rect width="9" height="9"/></svg>)");
  // A length in percent gives the parser no size, so it would take the drawing's extent (a 30000 px rect in a
  // 100-byte file is 3.6 GB): without a viewBox to fall back on, such a file has no size.
  put("sprites/Percent.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%"><rect width="2500" height="2500"/></svg>)");
  put("sprites/PercentBox.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100%" height="100%" viewBox="0 0 64 32"><rect width="9" height="9"/></svg>)");
  // No <svg> element ("<svg0"), so the only size would be the drawing's extent: no size either.
  put("sprites/Elsewhere.svg", R"(<svg0 width="16mm" height="16mm"><rect width="2500" height="2500"/></svg0>)");
  put("sprites/Fine.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="2048" height="16"><rect width="9" height="9"/></svg>)");
  auto held = world();
  test::TestWorld& w = *held;
  SpriteLibrary sprites(dir_.string());
  EXPECT_EQ(sprites.size("Huge"), Vec2{});
  EXPECT_EQ(sprites.rasterise("Huge", 20000, 20000), nullptr);
  EXPECT_TRUE(w.log().contains(
      "Huge.svg' declares a size of 20000x20000 pixels (its largest side 20000); the limit is 2048 on each side"));
  EXPECT_EQ(sprites.size("Inches"), Vec2{});
  EXPECT_TRUE(w.log().contains("Inches.svg' declares a size of 9600x96 pixels"));
  EXPECT_EQ(sprites.size("Sneaky"), Vec2{});
  EXPECT_TRUE(w.log().contains("Sneaky.svg' declares a size of 3000x5 pixels (its largest side 3000)"));
  EXPECT_EQ(sprites.size("Twice"), Vec2{});
  EXPECT_TRUE(w.log().contains("Twice.svg' declares a size of 9000x20 pixels (its largest side 9000)"));
  EXPECT_EQ(sprites.size("Nul"), Vec2{});
  EXPECT_EQ(sprites.rasterise("Nul", 16, 32), nullptr);
  EXPECT_TRUE(w.log().contains("Nul.svg' holds a NUL byte at offset 66 (an SVG is text)"));
  EXPECT_EQ(sprites.size("Fat"), Vec2{});
  EXPECT_TRUE(w.log().contains("Fat.svg: file too large (307"));
  EXPECT_TRUE(w.log().contains("the limit is 262144)"));
  EXPECT_EQ(sprites.size("Percent"), Vec2{});
  EXPECT_TRUE(w.log().contains("Percent.svg' is not an SVG with a size"));
  EXPECT_EQ(sprites.size("PercentBox"), (Vec2{64, 32}));
  EXPECT_EQ(sprites.size("Elsewhere"), Vec2{});
  EXPECT_TRUE(w.log().contains("Elsewhere.svg' is not an SVG with a size"));
  // Within the limits a sprite draws; a drawing size beyond any screen is cut to the cap.
  EXPECT_EQ(sprites.size("Fine"), (Vec2{2048, 16}));
  SDL_Surface* s = sprites.rasterise("Fine", 100000, 100000);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 4096);
  EXPECT_LE(s->h, 4096);
  SDL_FreeSurface(s);
  // A scene drawing the huge sprite runs on.
  w->loadSceneFromText(R"({"objects":[{"name":"Big","components":[{"type":"SpriteRenderer","sprite":"Huge"}]}]})");
  w.step(3);
}

TEST_F(AssetLimits, ASoundDeclaringAChunkBeyondItsFileIsRefused) {
  // A 44-byte WAV header whose data chunk claims 3.4 GB: the decoder would allocate all of it.
  std::string wav = "RIFF....WAVEfmt ";
  const unsigned char fmt[] = {16, 0, 0, 0, 1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
  wav.append(reinterpret_cast<const char*>(fmt), sizeof fmt);
  wav += "data";
  const unsigned char length[] = {0xAE, 0x33, 0xCA, 0xCA};
  wav.append(reinterpret_cast<const char*>(length), 4);
  wav += std::string(64, '\0');
  put("sounds/Claim.wav", wav);
  const std::string why = AudioDevice::checkFile((dir_ / "sounds/Claim.wav").string());
  EXPECT_NE(why.find("'data' chunk declares 3402249134 bytes, beyond the end of the 108-byte file"), std::string::npos)
      << why;
  EXPECT_EQ(AudioDevice::checkFile(dir_.string() + "/sounds"), "is a directory, not a sound file");
  auto silent = AudioDevice::makeSilent();
  Result<int> claimed = silent->load((dir_ / "sounds/Claim.wav").string());
  ASSERT_FALSE(claimed);
  EXPECT_EQ(claimed.error().what(), why);
  // A rate of 1 Hz (the player would stretch 1,300 samples to 1,300 s at its own rate) or of 1 MHz, and a long
  // plain-sample file at a low rate, are refused before the player converts them.
  auto header = [](uint32_t rate, uint16_t bits, uint32_t dataBytes) {
    std::string w = "RIFF....WAVEfmt ";
    const uint16_t block = static_cast<uint16_t>(bits / 8);
    const unsigned char f[] = {16,
                               0,
                               0,
                               0,
                               1,
                               0,
                               1,
                               0,
                               static_cast<unsigned char>(rate),
                               static_cast<unsigned char>(rate >> 8),
                               static_cast<unsigned char>(rate >> 16),
                               static_cast<unsigned char>(rate >> 24),
                               0x44,
                               0xAC,
                               0,
                               0,
                               static_cast<unsigned char>(block),
                               0,
                               static_cast<unsigned char>(bits),
                               0};
    w.append(reinterpret_cast<const char*>(f), sizeof f);
    w += "data";
    const unsigned char n[] = {static_cast<unsigned char>(dataBytes), static_cast<unsigned char>(dataBytes >> 8),
                               static_cast<unsigned char>(dataBytes >> 16),
                               static_cast<unsigned char>(dataBytes >> 24)};
    w.append(reinterpret_cast<const char*>(n), 4);
    return w + std::string(dataBytes, '\0');
  };
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"Slow.wav", header(1, 16, 2646), "its sample rate of 1 Hz is outside 4000–192000 Hz"},
      {"Fast.wav", header(1000000, 16, 64), "its sample rate of 1000000 Hz is outside 4000–192000 Hz"},
      {"Long.wav", header(4000, 8, 3000000), "it would play for about 750 s; the limit is 180 s"},
  };
  for (const Case& c : cases) {
    put(std::string("sounds/") + c.file, c.bytes);
    EXPECT_EQ(AudioDevice::checkFile((dir_ / "sounds" / c.file).string()), c.reason) << c.file;
  }
  put("sounds/Fine.wav", header(22050, 16, 4410));
  EXPECT_EQ(AudioDevice::checkFile((dir_ / "sounds/Fine.wav").string()), "") << "a tenth of a second at 22050 Hz";
  // Every shipped sound passes.
  for (const auto& entry : fs::directory_iterator(fs::path(test::TestWorld::sourceDir()) / "assets/sounds"))
    EXPECT_EQ(AudioDevice::checkFile(entry.path().string()), "") << entry.path();
}

}  // namespace
}  // namespace rc
