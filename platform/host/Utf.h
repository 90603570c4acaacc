#pragma once
// UTF-8 <-> UTF-16 for the host bridge: Java strings are UTF-16, and JNI's own "modified UTF-8" is not UTF-8
// (NUL and characters outside the BMP differ), so the bridge converts itself.
#include <string>
#include <string_view>

namespace rc {

bool isValidUtf8(std::string_view text);
// Invalid sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace rc
