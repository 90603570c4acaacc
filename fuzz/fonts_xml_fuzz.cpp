// Any bytes as Android's system font list (/system/etc/fonts.xml): the reader returns, never crashes, and
// every font it gives has a file name without the space around it in the list, and a face index of 0 or more.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "platform/render/FontsXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  for (const rc::FontsXml::Font& font : rc::FontsXml::simplifiedChinese(xml)) {
    if (font.file.empty() || font.index < 0) std::abort();
    for (char edge : {font.file.front(), font.file.back()})
      if (edge == ' ' || edge == '\t' || edge == '\n' || edge == '\r') std::abort();
  }
  return 0;
}
