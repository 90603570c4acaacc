// The program's UTF-8 decoder on the sequences that are not UTF-8: each ill-formed subpart reads as one
// U+FFFD, the characters around it survive, and nothing reads past the end of the text.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Utf.h"

namespace rc::test {
namespace {

const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

struct BadSequence {
  const char* what;
  std::string bytes;
  std::string cleaned;  // sanitizeUtf8's answer
};

TEST(Utf8, EveryIllFormedSequenceBecomesReplacementCharactersAndTheRestSurvives) {
  const BadSequence cases[] = {
      {"plain ASCII and Chinese", "ab 中文", "ab 中文"},
      {"four bytes, the largest code point", "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
      {"a U+FFFD written in the text", kR, kR},
      {"overlong NUL in two bytes", "a\xC0\x80z", "a" + kR + kR + "z"},
      {"overlong '/' in two bytes", "\xC1\xAF", kR + kR},
      {"overlong in three bytes", "\xE0\x80\xAF", kR + kR + kR},
      {"overlong in four bytes", "\xF0\x80\x80\xAF", kR + kR + kR + kR},
      {"high surrogate U+D800", "\xED\xA0\x80", kR + kR + kR},
      {"low surrogate U+DFFF", "x\xED\xBF\xBFy", "x" + kR + kR + kR + "y"},
      {"U+110000, past the last code point", "\xF4\x90\x80\x80", kR + kR + kR + kR},
      {"lead byte F5", "\xF5\x80\x80\x80", kR + kR + kR + kR},
      {"lone continuation byte", "\x80", kR},
      {"cut off at the end (two of three bytes)", "中\xE4\xB8", "中" + kR},
      {"cut off before a character", "\xE4\xB8中", kR + "中"},
      {"cut off four-byte lead before ASCII", "\xF0\x9F\x98!", kR + "!"},
      {"lead byte at the very end", "ok\xE4", "ok" + kR},
      {"byte FF", "\xFF", kR},
  };
  for (const BadSequence& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sanitizeUtf8(c.bytes), c.cleaned);
    EXPECT_EQ(isValidUtf8(c.bytes), c.bytes == c.cleaned);
    // The UTF-16 the host bridge sends says the same.
    EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(c.bytes)), c.cleaned);
  }
}

TEST(Utf8, DecodingStepsOverExactlyTheIllFormedSubpart) {
  // E0 80: the 80 cannot follow E0 (it would be overlong), so the subpart is E0 alone and 80 is another.
  std::string text =
      "\xE0\x80"
      "A";
  size_t i = 0;
  EXPECT_EQ(decodeUtf8(text, i), kReplacementCharacter);
  EXPECT_EQ(i, 1u);
  EXPECT_EQ(decodeUtf8(text, i), kReplacementCharacter);
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(decodeUtf8(text, i), U'A');
  EXPECT_EQ(i, 3u);
  // E4 B8 then '中': the cut-off pair is one subpart.
  text = "\xE4\xB8中";
  i = 0;
  EXPECT_EQ(decodeUtf8(text, i), kReplacementCharacter);
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(decodeUtf8(text, i), U'中');
}

TEST(Utf8, AppendingRefusesWhatIsNoCharacter) {
  std::string out;
  appendUtf8(out, 0xD800);
  appendUtf8(out, 0x110000);
  appendUtf8(out, U'骨');
  EXPECT_EQ(out, kR + kR + "骨");
}

}  // namespace
}  // namespace rc::test
