// Line breaking with the real font: where Chinese and Latin text may break, what a line may not start or end
// with, a word wider than the box, the last line that would stand alone, and the level grid's real labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu/LevelGridPager.h"
#include "game/menu/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Utf.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// decodeUtf8 moves `i` past the character it read, which is what ends the loop. An empty string
// gives an empty list.
std::vector<char32_t> codePoints(const std::string& s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) out.push_back(decodeUtf8(s, i));
  return out;
}

// What Chinese typesetting keeps off the start of a line.
bool isClosingMark(char32_t c) {
  // Holds the full-width marks as well as their ASCII counterparts, so labels written with either
  // are judged by the same rule.
  return std::u32string_view(U"，。、！？；：）」』》〉”’…,.!?;:)").find(c) != std::u32string_view::npos;
}

// Each test gets its own font library. If no suitable font is there, the fatal assertion in SetUp
// keeps the test body from running. lines() checks on each call that no line is wider than the
// box, so the tests below need only compare the text.
struct LineBreaking : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(fonts.available()) << "a font that covers Chinese is installed"; }
  std::vector<std::string> lines(const std::string& text, int width) {
    TextStyle style;
    style.size = kPx;
    style.wrap = true;
    const TextLayout& layout = fonts.layout(text, static_cast<float>(width), style);
    for (size_t i = 0; i < layout.lines.size(); ++i)
      EXPECT_LE(layout.lineWidths[i], static_cast<float>(width)) << "line " << i << " '" << layout.lines[i] << "' fits";
    return layout.lines;
  }
  // A box exactly as wide as `text` on one line.
  int widthOf(const std::string& text) { return fonts.lineWidth(text, kPx, false); }

  // Used for both measuring and layout. widthOf gives a box that fits its text exactly only while
  // the two sizes agree.
  static constexpr int kPx = 24;
  FontLibrary fonts{""};
};

using V = std::vector<std::string>;

TEST_F(LineBreaking, BreaksWhereChineseAndLatinTextMayBreakAndNowhereElse) {
  // A box four ideographs wide, relying on the font giving ideographs one common width.
  const int four = widthOf("四个汉字");
  struct Case {
    const char* what;
    std::string text;
    int width;
    // The comma case, traced: 一二三四 would fill the line but leave the comma to start the next, so 四
    // goes down with it. The rest would then break as 四，五六 and a lone 七, which is evened to 四，五
    // and 六七. In the newline case 四 may stand alone, because it is a paragraph of its own and has
    // no line before it to share with.
    V expected;
  } cases[] = {
      {"ideographs break between any two", "一二三四五六七八", four, {"一二三四", "五六七八"}},
      {"a comma never starts a line: it takes the character before with it",
       "一二三四，五六七",
       four,
       {"一二三", "四，五", "六七"}},
      {"a full stop the same", "一二三四。五六七", four, {"一二三", "四。五", "六七"}},
      {"a closing quote the same, in the Chinese reading of the curly quotes",
       "一二三四”五六七",
       four,
       {"一二三", "四”五", "六七"}},
      {"an opening quote never ends a line", "一二三“四五六七", four, {"一二三", "“四五", "六七"}},
      {"Latin words stay whole, the space between lines dropped",
       "ab cdefgh ij kl mn",
       widthOf("ab cdefgh"),
       {"ab cdefgh", "ij kl mn"}},
      {"newlines are kept, CR LF as one", "一二\r\n三\n\n四", four, {"一二", "三", "", "四"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lines(c.text, c.width), c.expected);
  }
}

TEST_F(LineBreaking, AWordWiderThanTheBoxBreaksBetweenItsLetters) {
  // There is no place to break inside the word, so it has to be split between letters. Where
  // exactly is left open; the test asks for two lines that fit and together give the whole word.
  const V got = lines("abcdefghijkl", widthOf("abcdef"));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0] + got[1], "abcdefghijkl") << "nothing lost or doubled";
}

// Filling lines greedily gives 5 + 1 characters in the first case, evened to 3 + 3, and 5 + 5 + 5
// + 1 in the second, where the last six are shared 3 + 3. With just two lines the rule is
// stricter: 5 + 2 becomes 4 + 3, since 2 is under half of 5. The last case, 5 + 5 + 2, stays as it
// is.
TEST_F(LineBreaking, ALastLineThatWouldStandAloneIsEvenedWithTheOneBefore) {
  EXPECT_EQ(lines("荡下来的铁球", widthOf("荡下来的铁")), (V{"荡下来", "的铁球"}));
  EXPECT_EQ(lines("一二三四五六七八九十甲乙丙丁戊己", widthOf("一二三四五")),
            (V{"一二三四五", "六七八九十", "甲乙丙", "丁戊己"}))
      << "only the last two lines change";
  EXPECT_EQ(lines("引爆器与尖刺球", widthOf("引爆器与尖")), (V{"引爆器与", "尖刺球"}))
      << "two lines, the second under half the first: evened";
  EXPECT_EQ(lines("一二三四五六七八九十甲乙", widthOf("一二三四五")), (V{"一二三四五", "六七八九十", "甲乙"}))
      << "in a longer paragraph two characters are no orphan";
}

TEST_F(LineBreaking, TextThatIsNotUtf8IsLaidOutWithReplacementCharacters) {
  // C0 80 is an overlong form and ED A0 80 a surrogate, neither of them valid UTF-8. Each bad byte
  // becomes one U+FFFD, two and then three. The box is 16 ideographs wide, so the result stays on
  // one line.
  const V got = lines("一\xC0\x80二\xED\xA0\x80", widthOf("四个汉字") * 4);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], "一\xEF\xBF\xBD\xEF\xBF\xBD二\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // These bytes would encode a value just above U+10FFFF, the last code point.
  EXPECT_GT(fonts.lineWidth("\xF4\x90\x80\x80", kPx, false), 0) << "measured as U+FFFD, not refused";
}

// U+FFFF is well-formed UTF-8 but the line breaker's end-of-input mark: text holding one (the fuzzer's find)
// breaks on past it instead of aborting, and the character itself is kept as written.
TEST_F(LineBreaking, TheNoncharacterUFFFFInTheMiddleOfATextIsLaidOutLikeAnyOther) {
  const std::string text = "hold \xEF\xBF\xBF tol 一二三四五六七八九十";
  const V got = lines(text, widthOf("hold ") * 3);
  ASSERT_GE(got.size(), 2u) << "the text after U+FFFF is broken into lines too";
  // Joined because the test does not fix which line the characters land on. The result is not
  // compared with the whole text, as spaces at a break are dropped.
  std::string joined;
  for (const std::string& l : got) joined += l;
  EXPECT_NE(joined.find("\xEF\xBF\xBF"), std::string::npos) << "U+FFFF is drawn, not replaced";
  EXPECT_NE(joined.find("十"), std::string::npos) << "nothing after it is lost";
}

// Every label of the level grid, on every page, as the grid lays it out on a 1280 × 720 screen.
TEST(LevelGridLabels, NoLabelLeavesACharacterAloneOrStartsALineWithAClosingMark) {
  TestWorld w;
  ASSERT_TRUE(w->loadSceneNow("MainMenu"));
  w.step();
  auto* menu = w->findObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  // The panel is switched on and stepped before the grid is read, so the labels are examined as
  // they are when the panel is showing.
  menu->LevelSelectionUI->setActive(true);
  w.step();
  SceneObject* grid = menu->LevelSelectionUI->findChild("Levels");
  ASSERT_NE(grid, nullptr);
  auto* pager = grid->getComponent<LevelGridPager>();
  ASSERT_NE(pager, nullptr);
  Renderer& renderer = w->service<Graphics>()->renderer();
  int labels = 0;
  for (int page = 0; page < pager->pageCount(); ++page) {
    // The same buttons are used for every page, so their labels must be read again after each
    // change of page.
    pager->ShowPage(page);
    for (int b = 0; b < grid->childCount(); ++b) {
      SceneObject& button = *grid->child(static_cast<size_t>(b));
      // An inactive button shows no label on this page and is not counted.
      if (!button.activeSelf()) continue;
      const Text* label = button.child(0)->getComponent<Text>();
      ASSERT_NE(label, nullptr);
      // Laid out with the game's own renderer and the label's own settings, so the breaks checked
      // here are those of the real menu.
      const TextLayout layout = label->layout(renderer);
      SCOPED_TRACE(label->text);
      ++labels;
      ASSERT_GE(layout.lines.size(), 1u);
      for (size_t i = 0; i < layout.lines.size(); ++i) {
        const std::vector<char32_t> cps = codePoints(layout.lines[i]);
        ASSERT_FALSE(cps.empty()) << "line " << i << " is not empty";
        EXPECT_FALSE(isClosingMark(cps.front())) << "line " << i << " starts with a closing mark";
        if (i > 1) {
          EXPECT_GT(cps.size(), 1u) << "line " << i << " of the name is more than one character";
        }
      }
      EXPECT_LE(layout.lines.size(), 3u) << "number and name in at most three lines";
    }
  }
  // Guards against passing with nothing checked, for instance if the pager had no pages or all the
  // buttons were inactive.
  EXPECT_GE(labels, 38) << "every level's label was checked";
}

}  // namespace
}  // namespace rc::test
