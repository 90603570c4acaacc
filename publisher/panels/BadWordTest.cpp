/*
 * Tells callers whether a string contains, or exactly equals, one of a list of blocked words.
 * HaveBadWord and IsBadWord both go through prepare(), which makes sure the single service object
 * exists, fills its text and splits that text into the list, in that order. Text and list stay on
 * that object, so later queries reuse them. With no service object or no words, both queries
 * answer false.
 */
#include "publisher/panels/BadWordTest.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/Resources.h"
#include "publisher/ads/Quon_KuoZhan.h"

rc::Ref<BadWordTest> BadWordTest::instance;

void BadWordTest::awake() {
  if (!instance) instance = this;
  else engine().destroy(object());
  engine().keepAcrossLoads(object());
}

void BadWordTest::Reset() {
  if (object().name() != kObjectName) object().setName(kObjectName);
  Quon_KuoZhan::Zero(placement());
  rc::Log::info("敏感词检测器已就绪");
}

// Cuts at the ideographic comma, the ASCII comma and the newline, and drops empty pieces:
// "a、b,,c\r\n" gives a, b and c. Spaces stay part of a word.
std::vector<std::string> BadWordTest::splitWords(std::string_view text) {
  static constexpr std::string_view kIdeographicComma = "\xE3\x80\x81";  // 、
  std::vector<std::string> words;
  std::string word;
  auto finish = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < text.size();) {
    // Near the end of the text compare() sees fewer than three bytes and just does not match, so
    // no bounds check is needed.
    if (text.compare(i, kIdeographicComma.size(), kIdeographicComma) == 0) {
      finish();
      i += kIdeographicComma.size();
    } else if (text[i] == ',') {
      finish();
      ++i;
    } else if (text[i] == '\n') {
      if (!word.empty() && word.back() == '\r') word.pop_back();
      finish();
      ++i;
    } else {
      word += text[i++];
    }
  }
  // The last word may have no separator after it to finish it.
  finish();
  return words;
}

bool BadWordTest::CreateBadWordTestInstance() {
  if (instance) {
    rc::Log::info("敏感词检测器已创建");
    return true;
  }
  rc::Log::info("敏感词检测器不存在，创建敏感词检测器");
  rc::Engine* engine = rc::Engine::current();
  if (!engine || !engine->activeScene()) {
    rc::Log::error("BadWordTest: no running game to create the service object in; every test answers false");
    return false;
  }
  rc::SceneObject& object = engine->createObject("GameObject");
  object.addComponent<BadWordTest>().Reset();
  // awake sets instance, so the answer tells whether that has happened, not merely whether an
  // object was made.
  return static_cast<bool>(instance);
}

// Needs a live instance. Text already present wins over the resource, and a failed read leaves it
// empty, so the next query tries again.
void BadWordTest::LoadBadWordText() {
  BadWordTest& self = *instance;
  if (!self.badWordText.empty()) {
    rc::Log::info("已加载屏蔽词文件");
    return;
  }
  rc::Log::info("没有加载屏蔽词文件");
  rc::Result<rc::ResourceText> loaded = rc::Resources::of(self.engine()).readText(kResourceName);
  if (!loaded) {
    rc::Log::error("BadWordTest: " + loaded.error().text() + "; no word is blocked and every test answers false");
    return;
  }
  self.badWordText = std::move(loaded->text);
  rc::Log::info("屏蔽词文件加载成功");
}

void BadWordTest::BuildBadWordList() {
  BadWordTest& self = *instance;
  if (!self.BadWordList.empty()) {
    rc::Log::info("已加载屏蔽词列表");
    return;
  }
  rc::Log::info("没有加载屏蔽词列表");
  if (self.badWordText.empty()) return;  // nothing was loaded: said above
  self.BadWordList = splitWords(self.badWordText);
  rc::Log::info("屏蔽词列表加载成功");
}

bool BadWordTest::prepare() {
  if (!CreateBadWordTestInstance()) return false;
  LoadBadWordText();
  BuildBadWordList();
  return true;
}

void BadWordTest::CreateBadWordTestManager() { prepare(); }

// Matches anywhere inside str. An empty word would match every string; splitWords lets none
// through.
bool BadWordTest::new_BadWordTest(const std::string& str) {
  for (const std::string& word : instance->BadWordList)
    if (str.find(word) != std::string::npos) return true;
  return false;
}

bool BadWordTest::f_BadWordTest(const std::string& str) {
  for (const std::string& word : instance->BadWordList)
    if (word == str) return true;
  return false;
}

// The && matters: the helpers dereference instance, which prepare() has to secure first.
bool BadWordTest::HaveBadWord(const std::string& str) { return prepare() && new_BadWordTest(str); }
bool BadWordTest::IsBadWord(const std::string& str) { return prepare() && f_BadWordTest(str); }
// Also true when the service object could not be created.
bool BadWordTest::IsNotBadWord(const std::string& str) { return !IsBadWord(str); }

RC_REGISTRATION(BadWordTest) {
  // BadWordList is built at run time and never authored.
  types.component<BadWordTest>("BadWordTest")
      .field("badWordText", &BadWordTest::badWordText,
             "the word list's text; set per scene or loaded from \"BadWord\"");
}
