// The loudness check of scripts/make-sounds on the shipped sounds, and on copies made wrong in one way each: a
// file levelled off its target, one clipping into the peak ceiling, one in another format, one missing, and a
// template playing a clip at another volume than the mix is made for. The check must pass the shipped set and
// fail every broken copy, naming the file and what is wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/ChildProcess.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// Runs scripts/make-sounds with --check as a child process and judges it by its exit code and
// printed text. One test gives it the shipped assets; the parameterised one makes a fresh
// SoundCopy, applies one Breakage to it and hands that folder to runCheck(). The WAV helpers work
// on whole files in memory: read, find the chunk, change samples or header fields, write back.
// Only the temporary copies are altered, so the cases do not affect each other or the source tree.
std::string source() { return TestWorld::sourceDir(); }

// A file that cannot be opened comes back as an empty string; for a WAV, chunk() then reports the
// failure.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// Each byte goes through unsigned char first, or one of 0x80 and above could be sign-extended and
// spoil the higher bits: 44100 is stored as 44 AC 00 00. The caller must make sure that four bytes
// are there.
uint32_t le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Overwrites in place, so the length and offsets found earlier stay valid.
void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Offset and size of a RIFF chunk's body ("fmt " or "data"); fails the test when the file has none.
std::pair<size_t, size_t> chunk(const std::string& wav, const std::string& id) {
  // The first chunk follows the 12 bytes of "RIFF", size and "WAVE". Each step skips the 8-byte
  // header, the body and the pad byte of an odd body: a 16-byte chunk at 12 puts the next one at
  // 36.
  for (size_t at = 12; at + 8 <= wav.size(); at += 8 + le32(wav, at + 4) + (le32(wav, at + 4) & 1))
    if (wav.compare(at, 4, id) == 0) return {at + 8, le32(wav, at + 4)};
  ADD_FAILURE() << "no '" << id << "' chunk";
  // An empty range at the end, so that the loop in scaled() does nothing.
  return {wav.size(), 0};
}

// The 16-bit samples scaled by `db`, rounded and clipped as a WAV writer would.
std::string scaled(std::string wav, double db) {
  // Decibels of amplitude, hence 20: -2 dB is a factor of about 0.794 and 0.9 dB about 1.109.
  const double gain = std::pow(10.0, db / 20);
  auto [at, size] = chunk(wav, "data");
  for (size_t i = at; i + 1 < at + size; i += 2) {
    // The two bytes are joined unsigned and only then read as signed, so FF FF becomes -1 and not
    // 65535.
    auto v = static_cast<int16_t>(
        static_cast<uint16_t>(static_cast<unsigned char>(wav[i]) | static_cast<unsigned char>(wav[i + 1]) << 8));
    long s = std::lround(v * gain);
    // Clipped before narrowing: 32000 raised by 0.9 dB is about 35494, which as an int16_t would
    // wrap round to a negative sample.
    s = s > 32767 ? 32767 : (s < -32768 ? -32768 : s);
    auto u = static_cast<uint16_t>(static_cast<int16_t>(s));
    wav[i] = static_cast<char>(u & 0xFF);
    wav[i + 1] = static_cast<char>(u >> 8);
  }
  return wav;
}

// A copy of the shipped sounds (and, for the volume case, of the sound template) to break one thing in.
struct SoundCopy {
  // Keeps the sounds and templates subfolders of the real assets folder, so that dir can be passed
  // to --assets as it is. The process id separates parallel runs, the counter several copies
  // within one.
  SoundCopy() {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("ricochet-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir / "sounds");
    fs::create_directories(dir / "templates");
    for (const auto& e : fs::directory_iterator(fs::path(source()) / "assets/sounds"))
      fs::copy_file(e.path(), dir / "sounds" / e.path().filename());
    fs::copy_file(fs::path(source()) / "assets/templates/SoundHolder.json", dir / "templates/SoundHolder.json");
  }
  ~SoundCopy() {
    // The error_code form does not throw on a file system error; an exception leaving a destructor
    // would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path sound(const std::string& name) const { return dir / "sounds" / (name + ".wav"); }
  fs::path dir;
};

struct CheckRun {
  bool passed = false;
  std::string output;
};

// The log is named after the last part of the assets path, so each copy has its own. Its text is
// taken into the result before the file is removed.
CheckRun runCheck(const std::string& assets) {
  const fs::path log = fs::temp_directory_path() / ("ricochet-levels-" + std::to_string(::getpid()) + "-" +
                                                    fs::path(assets).filename().string() + ".log");
  ChildProcess check({source() + "/scripts/make-sounds", "--check", "--assets", assets}, {}, log.string());
  EXPECT_TRUE(check.started()) << "scripts/make-sounds could not be started";
  auto status = check.wait(std::chrono::seconds(120));
  CheckRun run{ChildProcess::exitedWith(status, 0), check.output()};
  // Exit codes 0 and 1 are the script's verdicts. Anything else, such as a crash, is a failure of
  // its own, or it would pass for a correctly refused copy. It is not a fatal assertion because
  // those need a function returning void.
  if (!ChildProcess::exitedWith(status, 0) && !ChildProcess::exitedWith(status, 1))
    ADD_FAILURE() << "the check ended with " << ChildProcess::describe(status) << ":\n" << run.output;
  std::error_code ec;
  fs::remove(log, ec);
  return run;
}

TEST(SoundLevelsTest, TheShippedSoundsAreOnTheirTargetsUnderTheCeiling) {
  CheckRun run = runCheck(source() + "/assets");
  EXPECT_TRUE(run.passed) << run.output;
  EXPECT_NE(run.output.find("sound levels: all on target"), std::string::npos) << run.output;
  // Every shipped sound was measured, not skipped.
  for (const char* name : {"BGM", "Click", "Explosion", "GroundHit", "Lose", "MetalHit", "Music", "Shoot",
                           "StickmanHit", "Win", "WoodBroke"})
    EXPECT_NE(run.output.find(std::string("\n") + name + " "), std::string::npos) << name << " missing in:\n"
                                                                                  << run.output;
}

// One way to alter a copy and what the check must answer. A message with a measured number in it
// is split into says, the text before the number, and alsoSays, the text after it; alsoSays stays
// null when one piece is enough.
struct Breakage {
  const char* name;
  const char* what;
  void (*apply)(SoundCopy&);
  bool passes;
  const char* says;  // what the check prints for it
  const char* alsoSays = nullptr;
};

// The first two cases bracket the tolerance: half a decibel down must pass and two decibels down
// must fail.
const Breakage kBreakages[] = {
    {"WithinTolerance", "half a decibel down is within the tolerance",
     [](SoundCopy& c) { writeFile(c.sound("Shoot"), scaled(readFile(c.sound("Shoot")), -0.5)); }, true,
     "sound levels: all on target"},
    {"OffTarget", "two decibels down is off the target",
     [](SoundCopy& c) { writeFile(c.sound("GroundHit"), scaled(readFile(c.sound("GroundHit")), -2.0)); }, false,
     "FAIL sounds/GroundHit.wav: loudness ", "LUFS is -2.0 LU off its target"},
    {"OverCeiling", "pushed into the ceiling",
     [](SoundCopy& c) { writeFile(c.sound("Explosion"), scaled(readFile(c.sound("Explosion")), 0.9)); }, false,
     "FAIL sounds/Explosion.wav: true peak ", "dBTP is above the -1.0 dBTP ceiling"},
    {"WrongRate", "recorded at another rate",
     [](SoundCopy& c) {
       std::string wav = readFile(c.sound("Click"));
       auto [fmt, size] = chunk(wav, "fmt ");
       // The two writes below reach up to offset 12 of the body. The assertion leaves only this
       // lambda, not the test that called it.
       ASSERT_GE(size, 16u);
       put32(wav, fmt + 4, 44100);
       // Bytes per second, kept consistent with the new rate: 44100 frames of 2 bytes, mono
       // 16-bit. The samples themselves stay as they are.
       put32(wav, fmt + 8, 88200);
       writeFile(c.sound("Click"), wav);
     },
     false, "FAIL sounds/Click.wav is 1 channel(s), 16-bit, 44100 Hz"},
    {"Missing", "missing", [](SoundCopy& c) { fs::remove(c.sound("Win")); }, false, "FAIL sounds/Win.wav is missing"},
    {"PlayedLouder", "played louder than the mix is made for",
     [](SoundCopy& c) {
       std::string t = readFile(c.dir / "templates/SoundHolder.json");
       // Must match the template to the character, line break and indentation included. When it is
       // not found, the assertion below returns before replace(), which would throw for that
       // position.
       const std::string from = "\"clip\": \"$Explosion\",\n     \"volume\": 0.8";
       const size_t at = t.find(from);
       ASSERT_NE(at, std::string::npos) << "the template's layout changed; update this case";
       t.replace(at, from.size(), "\"clip\": \"$Explosion\",\n     \"volume\": 1");
       writeFile(c.dir / "templates/SoundHolder.json", t);
     },
     false, "FAIL templates/SoundHolder.json: an AudioSource plays Explosion at volume 1 (authored)"},
};

class SoundLevelsBroken : public ::testing::TestWithParam<Breakage> {};

TEST_P(SoundLevelsBroken, TheCheckSaysWhatIsWrong) {
  const Breakage& b = GetParam();
  SoundCopy copy;
  b.apply(copy);
  CheckRun run = runCheck(copy.dir.string());
  EXPECT_EQ(run.passed, b.passes) << b.what << ":\n" << run.output;
  EXPECT_NE(run.output.find(b.says), std::string::npos) << b.what << ": expected \"" << b.says << "\" in:\n"
                                                        << run.output;
  if (b.alsoSays) {
    EXPECT_NE(run.output.find(b.alsoSays), std::string::npos) << b.what << ":\n" << run.output;
  }
  // A failing run must not print the success line as well, whatever its exit code says.
  if (!b.passes) {
    EXPECT_EQ(run.output.find("all on target"), std::string::npos) << run.output;
  }
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(OneThingWrong, SoundLevelsBroken, ::testing::ValuesIn(kBreakages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rc::test
