// Fuzzes splitting a blocked-word list: whatever the text, the words are those of a plain reference split
// ("\r\n" taken as one line feed, then "、", "," and line feeds as separators), with no empty word (an empty word
// would match every text). Build with fuzz/CMakeLists.txt.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "publisher/panels/BadWordTest.h"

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
  return 0;
}
