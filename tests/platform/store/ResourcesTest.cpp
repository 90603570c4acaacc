/*
 * Checks how named text resources are found, refused and decoded. Fixture tests plant files in a
 * temporary asset folder, build a Resources or an Engine on that folder and compare the text, path
 * or error that readText returns. The names tested run from ordinary ones to ones that would climb
 * out of the folder, and the contents from plain text to bad UTF-8 and a file one byte over the
 * limit. The UTF-8 check is also tested alone, since both file contents and error messages are
 * held to it.
 */
#include "platform/store/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "platform/core/Engine.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// Creates missing parent folders first, so a test can plant a nested file in one call. Binary mode
// keeps each byte as given, which the encoding and offset checks rely on.
void writeBytes(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ResourcesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The counter separates tests within one process and the process id separates processes
    // running at the same time, so no test sees another's files.
    static std::atomic<int> counter{0};
    std::random_device random;
    assets_ = fs::temp_directory_path() / ("rc-resources-" + std::to_string(getpid()) + "-" +
                                           std::to_string(counter++) + "-" + std::to_string(random()));
    // Made up front so that a test which plants nothing still looks in a real, empty folder.
    fs::create_directories(assets_ / "resources");
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw on a filesystem error, so a failed removal does not
    // fail the test.
    fs::remove_all(assets_, ec);
  }
  // Resources is given the parent, assets_, and looks in this subfolder of it.
  fs::path folder() const { return assets_ / "resources"; }

  fs::path assets_;
};

TEST_F(ResourcesTest, NamesThatCouldLeaveTheFolderAreRefusedWithoutTouchingFiles) {
  // Bait beside and above the folder: a refused name must not find these.
  writeBytes(assets_ / "x.txt", "outside");
  // With the suffixes tried, "../x" would reach x.txt or this bare x, and "sub/b" would reach the
  // nested b.txt.
  writeBytes(assets_ / "x", "outside");
  writeBytes(folder() / "sub" / "b.txt", "nested");
  // Joining an absolute path to a folder with operator/ drops the folder, so this name would point
  // straight at the bait.
  const std::string absolute = (assets_ / "x").string();

  struct Case {
    std::string name;
    const char* why;  // part of the expected error; null: the name is valid
  };
  const Case cases[] = {
      {"BadWord", nullptr},
      {"btnManager", nullptr},
      {"屏蔽词", nullptr},
      {"level.data", nullptr},
      {".hidden", nullptr},
      {"", "empty"},
      {"../x", "separator"},
      {"..", "\"..\""},
      {"x..", "\"..\""},
      {"sub/b", "separator"},
      {"a\\b", "separator"},
      {absolute, "separator"},
      {std::string("x\0.txt", 6), "NUL"},
  };
  const Resources resources(assets_.string());
  for (const auto& c : cases) {
    // An empty string means the name is valid; otherwise it is the reason, which readText must
    // repeat in its error.
    const std::string check = Resources::checkName(c.name);
    const Result<ResourceText> read = resources.readText(c.name);
    if (!c.why) {
      EXPECT_EQ(check, "") << "'" << c.name << "' is a valid name";
      // None of the valid names has a file here, so "not found" shows that the name passed the
      // check and the lookup ran.
      EXPECT_NE(read.error().text().find("not found"), std::string::npos)
          << "a valid name is looked up (and is missing here): " << read.error().text();
      continue;
    }
    EXPECT_NE(check.find(c.why), std::string::npos) << "'" << c.name << "' refused for the right reason: " << check;
    EXPECT_FALSE(read.ok()) << "'" << c.name << "' is not read";
    EXPECT_TRUE(read.error().text().starts_with("resource '")) << read.error().text();
    EXPECT_NE(read.error().text().find(check), std::string::npos) << "the error says why: " << read.error().text();
  }
  // The explicit length of 2 keeps the NUL in the string; without it the name would end at "x".
  EXPECT_EQ(resources.readText(std::string("x\0", 2)).error().text(), "resource 'x\\x00': the name contains a NUL byte")
      << "control bytes in a refused name are escaped in the message";
}

TEST_F(ResourcesTest, LooksForTxtThenJsonThenTheBareName) {
  writeBytes(folder() / "both.txt", "from txt");
  writeBytes(folder() / "both.json", "{\"from\": \"json\"}");
  writeBytes(folder() / "btnManager.json", "{\"lists\": []}");
  writeBytes(folder() / "plain", "bare name");
  // Existence alone must not end the search: "dir" has to pass over this entry and go on to
  // dir.json.
  fs::create_directories(folder() / "dir.txt");  // a folder, not a file: skipped
  writeBytes(folder() / "dir.json", "json beside a folder");

  const Resources resources(assets_.string());
  struct Case {
    const char* name;
    const char* text;
    const char* file;
  };
  // A name that already has an extension goes through the same steps: "both.txt" tries
  // both.txt.txt, then both.txt.json, and is found as the bare name.
  const Case cases[] = {
      {"both", "from txt", "both.txt"},
      {"btnManager", "{\"lists\": []}", "btnManager.json"},
      {"plain", "bare name", "plain"},
      {"both.txt", "from txt", "both.txt"},
      {"dir", "json beside a folder", "dir.json"},
  };
  for (const auto& c : cases) {
    const Result<ResourceText> read = resources.readText(c.name);
    ASSERT_TRUE(read.ok()) << c.name << ": " << read.error().text();
    EXPECT_EQ(read->text, c.text) << "content of " << c.name;
    EXPECT_EQ(fs::path(read->path), folder() / c.file) << "the file read for " << c.name;
  }
}

TEST_F(ResourcesTest, MissingResourceErrorNamesItAndTheFolder) {
  const Result<ResourceText> read = Resources(assets_.string()).readText("BadWord");
  EXPECT_FALSE(read.ok()) << "nothing to read";
  EXPECT_TRUE(read.error().text().starts_with("resource 'BadWord': not found in '" + folder().string() + "'"))
      << read.error().text();
  EXPECT_NE(read.error().text().find("BadWord.txt, BadWord.json, BadWord"), std::string::npos)
      << "lists the names tried: " << read.error().text();

  // The error goes to the log, whose lines are UTF-8: a name that is not is shown escaped, everywhere.
  const Result<ResourceText> odd = Resources(assets_.string()).readText("caf\xe9");
  EXPECT_EQ(Resources::invalidUtf8At(odd.error().text()), std::string_view::npos)
      << "the error is UTF-8: " << odd.error().text();
  // The doubled backslash matches four visible characters, \xe9, in the message and not the raw
  // byte.
  EXPECT_NE(odd.error().text().find("tried caf\\xe9.txt, caf\\xe9.json, caf\\xe9)"), std::string::npos)
      << odd.error().text();
}

TEST_F(ResourcesTest, RefusesTextThatIsNotUtf8AndFilesThatAreTooLarge) {
  writeBytes(folder() / "latin1.txt", "caf\xe9\n");
  writeBytes(folder() / "bom.txt", "\xEF\xBB\xBF屏蔽词\n");
  writeBytes(folder() / "huge.txt", "");
  // Growing the file fills it with zero bytes, which are valid UTF-8, so size is the one thing
  // that separates this file from limit.txt.
  fs::resize_file(folder() / "huge.txt", Resources::kMaxBytes + 1);
  writeBytes(folder() / "limit.txt", "");
  fs::resize_file(folder() / "limit.txt", Resources::kMaxBytes);

  const Resources resources(assets_.string());
  const Result<ResourceText> latin1 = resources.readText("latin1");
  EXPECT_FALSE(latin1.ok()) << "Latin-1 text is refused";
  EXPECT_NE(latin1.error().text().find("not UTF-8"), std::string::npos) << latin1.error().text();
  // The bytes c, a and f take offsets 0 to 2, so the bad byte is at 3.
  EXPECT_NE(latin1.error().text().find("offset 3"), std::string::npos)
      << "points at the bad byte: " << latin1.error().text();

  const Result<ResourceText> bom = resources.readText("bom");
  ASSERT_TRUE(bom.ok()) << bom.error().text();
  EXPECT_EQ(bom->text, "屏蔽词\n") << "the byte order mark is not part of the text";

  const Result<ResourceText> huge = resources.readText("huge");
  EXPECT_FALSE(huge.ok()) << "over the size limit";
  EXPECT_NE(huge.error().text().find("file too large ("), std::string::npos) << huge.error().text();

  const Result<ResourceText> limit = resources.readText("limit");
  EXPECT_TRUE(limit.ok()) << "exactly the limit is allowed: " << limit.error().text();
  EXPECT_EQ(limit->text.size(), Resources::kMaxBytes) << "read whole";
}

// The result is where the bad sequence starts, not the byte that breaks it: in E4 41 AD the 41 is
// wrong, yet the answer is 0. Valid text gives npos.
TEST(Utf8Check, FindsTheFirstInvalidByte) {
  const size_t ok = std::string_view::npos;
  const std::pair<std::string, size_t> cases[] = {
      {"", ok},
      {"plain ascii", ok},
      {"屏蔽词", ok},
      {"emoji \xF0\x9F\x98\x80", ok},
      {"\xF4\x8F\xBF\xBF", ok},  // U+10FFFF, the last code point
      {"\xED\x9F\xBF", ok},      // U+D7FF, just below the surrogates
      {"\x80", 0},               // stray continuation byte
      {"ab\xC0\xAF", 2},         // overlong '/'
      {"\xE0\x80\xAF", 0},       // overlong three-byte form
      {"\xF0\x80\x80\xAF", 0},   // overlong four-byte form
      {"x\xED\xA0\x80", 1},      // UTF-16 surrogate
      {"\xF4\x90\x80\x80", 0},   // past U+10FFFF
      {"\xF5\x80\x80\x80", 0},   // lead byte never valid
      {"\xE4\xB8", 0},           // cut short at the end
      {"\xE4\x41\xAD", 0},       // continuation missing in the middle
      {"ok\xFF", 2},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(Resources::invalidUtf8At(text), expected) << "text of " << text.size() << " bytes";
}

TEST_F(ResourcesTest, EngineResourcesLiveUnderItsAssetFolder) {
  writeBytes(folder() / "BadWord.txt", "词一\n词二\n");
  // The engine gets the asset folder itself, not resources/, and loadProject is off because the
  // folder holds no project.
  Engine engine(EngineConfig{.assetDir = assets_.string(), .headless = true, .loadProject = false});
  const Result<ResourceText> read = Resources::of(engine).readText("BadWord");
  ASSERT_TRUE(read.ok()) << read.error().text();
  EXPECT_EQ(read->text, "词一\n词二\n") << "the engine's asset folder holds resources/";
}

}  // namespace
}  // namespace rc
