// Any bytes as the blocked-word list (assets/resources/BadWord.txt). Splitting: whatever the text, the words are
// those of a plain reference split ("\r\n" taken as one line feed, then "、", "," and line feeds as separators),
// with no empty word (an empty word would match every text). Then the word filter itself, in an engine with the
// list planted: when the resource reads (valid UTF-8), every word of it is a bad word and is found inside a
// text; when it does not, nothing is.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzWorld.h"
#include "platform/store/Resources.h"
#include "publisher/panels/BadWordTest.h"

using rc::fuzz::FuzzWorld;

namespace {

std::vector<std::string> reference(std::string_view text) {
  std::string s(text);
  for (size_t at = 0; (at = s.find("\r\n", at)) != std::string::npos; ++at) s.replace(at, 2, "\n");
  for (size_t at; (at = s.find("\xE3\x80\x81")) != std::string::npos;) s.replace(at, 3, "\n");
  for (char& c : s)
    if (c == ',') c = '\n';
  std::vector<std::string> out;
  std::string word;
  for (char c : s) {
    if (c != '\n') {
      word += c;
      continue;
    }
    if (!word.empty()) out.push_back(word);
    word.clear();
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> words = BadWordTest::splitWords(text);
  for (const std::string& word : words)
    if (word.empty()) std::abort();
  if (words != reference(text)) std::abort();

  FuzzWorld::write(FuzzWorld::scratchAssets() / "resources" / "BadWord.txt", text);
  const rc::Result<rc::ResourceText> read = rc::Resources(FuzzWorld::scratchAssets().string()).readText("BadWord");
  auto engine = FuzzWorld::engine();
  engine->loadSceneFromText(R"({"objects":[]})", "empty.json");
  const std::vector<std::string> listed = read.ok() ? BadWordTest::splitWords(read->text) : std::vector<std::string>{};
  for (size_t i = 0; i < listed.size() && i < 64; ++i) {
    if (!BadWordTest::IsBadWord(listed[i]) || BadWordTest::IsNotBadWord(listed[i])) std::abort();
    if (!BadWordTest::HaveBadWord("<" + listed[i] + ">")) std::abort();
  }
  if (!read.ok() && (BadWordTest::HaveBadWord(std::string(text)) || BadWordTest::IsBadWord("x"))) std::abort();
  FuzzWorld::run(*engine, 2);
  return 0;
}
