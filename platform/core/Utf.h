#pragma once
// The program's one UTF-8 decoder, strict as the Unicode standard asks: overlong forms, surrogates (U+D800..
// U+DFFF), code points past U+10FFFF and cut-off sequences are not characters. Each maximal ill-formed
// subpart reads as one U+FFFD (the W3C/Unicode substitution practice), so a bad byte never swallows the valid
// character after it. Text drawn, broken into lines or sent to the host all goes through here.
//
// UTF-16 conversion is for the host bridge: Java strings are UTF-16, and JNI's own "modified UTF-8" is not
// UTF-8 (NUL and characters outside the BMP differ), so the bridge converts itself.
#include <string>
#include <string_view>

namespace rc {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the character at byte `i` and moves `i` past it (past the ill-formed subpart for U+FFFD).
// Requires i < text.size().
char32_t decodeUtf8(std::string_view text, size_t& i);
void appendUtf8(std::string& out, char32_t codePoint);  // a surrogate or a value past U+10FFFF appends U+FFFD

// The byte where the first ill-formed sequence starts, or std::string_view::npos for valid UTF-8.
size_t invalidUtf8At(std::string_view text);
bool isValidUtf8(std::string_view text);
// The text with every ill-formed subpart replaced by U+FFFD (the text itself when it is valid).
std::string sanitizeUtf8(std::string_view text);
// Invalid sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace rc
