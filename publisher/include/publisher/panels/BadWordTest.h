#pragma once
// BadWordTest: the blocked-word check for texts players type. A static service: the first test creates the
// service object "BadWordTestManager" (it survives scene loads), loads the text resource "BadWord" once and
// splits it into the word list; every test then scans that list (HaveBadWord: any word as a substring;
// IsBadWord: a word exactly; case-sensitive, byte for byte).
//
// The list file separates words by "、", "," or a line feed ("\r\n" counts as one separator, so files saved with
// Windows line ends work); empty entries are skipped, since an empty word would be in every text. No other
// trimming: a space stays part of its word. Without the resource every test logs why and answers false.
// Each test logs its three preparation steps (six lines the first time, three later). Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class BadWordTest : public rc::Component {
public:
  static constexpr const char* kObjectName = "BadWordTestManager";
  static constexpr const char* kResourceName = "BadWord";

  std::string badWordText;               // the word list's text; set per scene or loaded from "BadWord"
  std::vector<std::string> BadWordList;  // built once from badWordText
  static rc::Ref<BadWordTest> instance;

  void awake() override;
  void reset() override { Reset(); }
  // Names the object, puts it at the origin, logs "敏感词检测器已就绪".
  void Reset();

  static bool HaveBadWord(const std::string& str);
  static bool IsBadWord(const std::string& str);
  static bool IsNotBadWord(const std::string& str);

  // The three preparation steps, without a test.
  static void CreateBadWordTestManager();
  // The words of a list text (the separators and rules above).
  static std::vector<std::string> splitWords(std::string_view text);

private:
  static bool CreateBadWordTestInstance();
  static void LoadBadWordText();
  static void BuildBadWordList();
  static bool prepare();
  static bool new_BadWordTest(const std::string& str);
  static bool f_BadWordTest(const std::string& str);
};
