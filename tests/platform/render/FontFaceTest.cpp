// Which face of a font collection draws the game's Chinese. Noto Sans CJK (Debian's fonts-noto-cjk, the
// same collection Android ships) holds the Japanese face first and the simplified-Chinese one later; 直 and
// 骨 are drawn differently in the two. Also the reading of Android's font list (fonts.xml).
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/FontsXml.h"
#include "platform/render/SystemFonts.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

constexpr int kPx = 48;

// The pixels of one line: width, height and the RGBA bytes row by row (pitch removed).
struct Glyphs {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  bool operator==(const Glyphs&) const = default;
};

Glyphs pixelsOf(SDL_Surface* s) {
  Glyphs g;
  if (!s) return g;
  g.w = s->w;
  g.h = s->h;
  const auto* bytes = static_cast<const unsigned char*>(s->pixels);
  for (int y = 0; y < s->h; ++y) g.rgba.insert(g.rgba.end(), bytes + y * s->pitch, bytes + y * s->pitch + s->w * 4);
  SDL_FreeSurface(s);
  return g;
}

// The text drawn by one face opened by hand, the way FontLibrary draws (light hinting, white).
Glyphs drawnByFace(const std::string& file, long index, const char* text) {
  TTF_Font* f = TTF_OpenFontIndex(file.c_str(), kPx, index);
  if (!f) return {};
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  Glyphs g = pixelsOf(TTF_RenderUTF8_Blended(f, text, SDL_Color{255, 255, 255, 255}));
  TTF_CloseFont(f);
  return g;
}

std::string familyOfFace(const std::string& file, long index) {
  TTF_Font* f = TTF_OpenFontIndex(file.c_str(), 16, index);
  if (!f) return {};
  std::string family = TTF_FontFaceFamilyName(f) ? TTF_FontFaceFamilyName(f) : "";
  TTF_CloseFont(f);
  return family;
}

struct FontFaces : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    sc = SystemFonts::fontconfigMatch("Noto Sans CJK SC:lang=zh-cn");
    ASSERT_EQ(fs::path(sc.file).filename().string(), "NotoSansCJK-Regular.ttc")
        << "these tests need Debian's fonts-noto-cjk (scripts/deps.sh's developer list); fontconfig gave " << sc.file;
  }
  void TearDown() override { TTF_Quit(); }
  // Draws 直骨 through a library and checks it against the SC face by hand, and against the first face.
  void expectChineseForms(FontLibrary& fonts) {
    Glyphs drawn = pixelsOf(fonts.renderLine("直骨", kPx, false));
    ASSERT_GT(drawn.w, 0) << "the library drew the text";
    EXPECT_TRUE(drawn == drawnByFace(sc.file, sc.index, "直骨")) << "drawn with the simplified-Chinese forms";
    EXPECT_FALSE(drawn == drawnByFace(sc.file, 0, "直骨")) << "not with the first (Japanese) face's forms";
  }
  FontFace sc;
};

TEST_F(FontFaces, FontconfigsFaceIndexForChineseIsTheSimplifiedChineseFace) {
  EXPECT_EQ(familyOfFace(sc.file, sc.index), "Noto Sans CJK SC");
  EXPECT_NE(sc.index, 0) << "the first face of the collection is not the Chinese one";
  // What the desktop asks for any sans-serif Chinese font: with Noto installed fontconfig answers with its SC face.
  FontFace anySans = SystemFonts::fontconfigMatch("sans-serif:lang=zh-cn");
  EXPECT_EQ(anySans.file, sc.file);
  EXPECT_EQ(anySans.index, sc.index);
  FontLibrary fonts(anySans);
  EXPECT_EQ(fonts.faceIndex(), sc.index);
  expectChineseForms(fonts);
}

TEST_F(FontFaces, ANamedCollectionFileOpensAtItsSimplifiedChineseFace) {
  FontLibrary fonts(sc.file);
  EXPECT_EQ(fonts.fontPath(), sc.file);
  EXPECT_EQ(fonts.faceIndex(), sc.index) << "chosen by the faces' names: " << fonts.faceName();
  EXPECT_EQ(fonts.faceName(), "Noto Sans CJK SC Regular");
  expectChineseForms(fonts);
}

TEST_F(FontFaces, TheGamesOwnFontStaysWenQuanYiMicroHeiBesideNoto) {
  FontLibrary fonts("");
  EXPECT_EQ(fs::path(fonts.fontPath()).filename().string(), "wqy-microhei.ttc");
  EXPECT_EQ(fonts.faceIndex(), 0);
  EXPECT_EQ(fonts.faceName(), "WenQuanYi Micro Hei Regular") << "its proportional face, not Micro Hei Mono";
}

// An Android 14 list, shortened: the real one's shape (comments, a family-list, aliases, axes, the CJK
// collection shared by four languages at four faces, a serif stand-in after the sans face).
constexpr const char* kFontsXml = R"(<?xml version="1.0" encoding="utf-8"?>
<!--
    WARNING: Parsing of this file by third-party apps is not supported.
    <family lang="zh-Hans"><font index="9">Commented-Out.ttc</font></family>
-->
<familyset version="23">
    <!-- first family is default -->
    <family name="sans-serif">
        <font weight="100" style="normal">Roboto-Regular.ttf
            <axis tag="ital" stylevalue="0" />
            <axis tag="wdth" stylevalue="100" />
            <axis tag="wght" stylevalue="100" />
        </font>
        <font weight="400" style="italic">Roboto-Regular.ttf
            <axis tag="ital" stylevalue="1" />
        </font>
    </family>
    <alias name="sans-serif-thin" to="sans-serif" weight="100" />
    <family-list name="google-sans">
        <family><font weight="400" style="normal">GoogleSans-Regular.ttf</font></family>
    </family-list>
    <family lang="und-Arab" variant="elegant">
        <font weight="400" style="normal" postScriptName="NotoNaskhArabic">NotoNaskhArabic-Regular.ttf</font>
    </family>
    <family lang="zh-Hans">
        <font weight="400" style="normal" index="2" fallbackFor="serif"
              postScriptName="NotoSerifCJKjp-Regular">NotoSerifCJK-Regular.ttc</font>
        <font weight="400" style="normal" index="2" postScriptName="NotoSansCJKjp-Regular">
            NotoSansCJK-Regular.ttc
            <axis tag="wght" stylevalue="400" />
        </font>
    </family>
    <family lang="zh-Hant,zh-Bopo">
        <font weight="400" style="normal" index="3">NotoSansCJK-Regular.ttc</font>
    </family>
    <family lang="ja">
        <font weight="400" style="normal" index="0">NotoSansCJK-Regular.ttc</font>
    </family>
    <family lang="ko">
        <font weight="400" style="normal" index="1">NotoSansCJK-Regular.ttc</font>
    </family>
</familyset>
)";

TEST(FontsXmlReading, TheSimplifiedChineseFamilyGivesItsFileAndFaceSansFirst) {
  std::vector<FontsXml::Font> fonts = FontsXml::simplifiedChinese(kFontsXml);
  ASSERT_EQ(fonts.size(), 2u) << "the two fonts of the zh-Hans family, nothing from the comment";
  EXPECT_EQ(fonts[0].file, "NotoSansCJK-Regular.ttc") << "the sans face before the serif stand-in";
  EXPECT_EQ(fonts[0].index, 2);
  EXPECT_EQ(fonts[1].file, "NotoSerifCJK-Regular.ttc");
}

TEST(FontsXmlReading, OlderShapesAndDamagedListsGiveWhatTheyHoldAndNeverMore) {
  struct Case {
    const char* what;
    std::string xml;
    std::vector<std::pair<std::string, long>> expected;
  } cases[] = {
      {"Android 7: a one-font family",
       R"(<familyset><family lang="zh-Hans">)"
       R"(<font weight="400" style="normal" index="2">NotoSansCJK-Regular.ttc</font>)"
       R"(</family></familyset>)",
       {{"NotoSansCJK-Regular.ttc", 2}}},
      {"Android 6: a single-face file, no index",
       R"(<familyset><family lang="zh-Hans">)"
       R"(<font weight="400" style="normal">NotoSansSC-Regular.otf</font>)"
       R"(</family></familyset>)",
       {{"NotoSansSC-Regular.otf", 0}}},
      {"a language list and an entity in the name",
       R"(<familyset><family lang="zh-Hans-CN zh-Hans"><font>A&amp;B.ttf</font></family></familyset>)",
       {{"A&B.ttf", 0}}},
      {"zh-Hant alone is not simplified Chinese",
       R"(<familyset><family lang="zh-Hant"><font>TC.ttf</font></family></familyset>)",
       {}},
      {"a bad index reads as the first face",
       R"(<familyset><family lang="zh-Hans"><font index="-3">X.ttc</font></family></familyset>)",
       {{"X.ttc", 0}}},
      {"cut off inside a tag", R"(<familyset><family lang="zh-Hans"><font index="2">X.ttc</font><fo)", {{"X.ttc", 2}}},
      {"an attribute without its closing quote",
       R"(<familyset><family lang="zh-Hans><font index="2">X.ttc</font></family>)",
       {}},
      {"not XML at all", "\x01\xff<<<>>>&&&", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, long>> got;
    for (const FontsXml::Font& f : FontsXml::simplifiedChinese(c.xml)) got.emplace_back(f.file, f.index);
    EXPECT_EQ(got, c.expected);
  }
}

// The Android lookup on this machine: a system folder of our own whose font list names the Noto collection.
struct AndroidLookup : FontFaces {
  void SetUp() override {
    FontFaces::SetUp();
    fs::create_directories(world.tempDir() / "etc");
    fs::create_directories(world.tempDir() / "fonts");
    fs::create_symlink(sc.file, world.tempDir() / "fonts" / "NotoSansCJK-Regular.ttc");
  }
  std::string etc() const { return (world.tempDir() / "etc").string(); }
  std::string fonts() const { return (world.tempDir() / "fonts").string(); }
  TestWorld world{TestWorldOptions::bare()};
};

TEST_F(AndroidLookup, TheFontListsZhHansFaceIsTheOneOpened) {
  std::ofstream(world.tempDir() / "etc" / "fonts.xml") << kFontsXml;
  FontFace found = SystemFonts::fromFontLists(etc(), fonts());
  EXPECT_EQ(found.file, fonts() + "/NotoSansCJK-Regular.ttc") << "the serif stand-in (absent here) is not taken";
  EXPECT_EQ(found.index, 2);
  FontLibrary library(found);
  expectChineseForms(library);
}

TEST_F(AndroidLookup, WithoutAUsableListTheKnownFileOpensAtTheFaceItsNameGives) {
  // A list that names only files this system lacks, then no list at all.
  std::ofstream(world.tempDir() / "etc" / "font_fallback.xml")
      << R"(<familyset><family lang="zh-Hans"><font index="2">Gone.ttc</font></family></familyset>)";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "a list naming a missing file" : "no list");
    FontFace found = SystemFonts::fromFontLists(etc(), fonts());
    EXPECT_EQ(found.file, fonts() + "/NotoSansCJK-Regular.ttc");
    EXPECT_EQ(found.index, -1) << "the face is left to the names";
    FontLibrary library(found);
    EXPECT_EQ(library.faceIndex(), sc.index);
    expectChineseForms(library);
    fs::remove(world.tempDir() / "etc" / "font_fallback.xml");
  }
}

}  // namespace
}  // namespace rc::test
