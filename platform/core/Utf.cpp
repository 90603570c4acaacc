#include "platform/core/Utf.h"

namespace rc {

namespace {

// The range a continuation byte may take right after a lead byte: narrower after E0, ED, F0 and F4, which is
// what rules out overlong forms, surrogates and values past U+10FFFF (Table 3-7 of the Unicode standard).
struct SecondByte {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
};

SecondByte secondByteRange(unsigned char lead) {
  switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {};
  }
}

// Bytes in the sequence a lead byte starts, 0 for a byte that cannot lead (continuations, C0, C1, F5..FF).
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

char32_t decodeUtf8(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const int length = sequenceLength(lead);
  if (length <= 1) {
    ++i;
    return length == 1 ? lead : kReplacementCharacter;
  }
  char32_t cp = lead & (0x7F >> length);
  const SecondByte second = secondByteRange(lead);
  size_t at = i + 1;
  for (int k = 1; k < length; ++k, ++at) {
    const unsigned char low = k == 1 ? second.low : 0x80;
    const unsigned char high = k == 1 ? second.high : 0xBF;
    if (at >= text.size() || static_cast<unsigned char>(text[at]) < low ||
        static_cast<unsigned char>(text[at]) > high) {
      i = at;  // the maximal subpart ends before the byte that does not fit
      return kReplacementCharacter;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
  }
  i = at;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t invalidUtf8At(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    // U+FFFD written out in the text is valid; a decoded one is valid only when it took its three bytes.
    if (decodeUtf8(text, i) == kReplacementCharacter && text.compare(start, 3, "\xEF\xBF\xBD") != 0) return start;
  }
  return std::string_view::npos;
}

bool isValidUtf8(std::string_view text) { return invalidUtf8At(text) == std::string_view::npos; }

std::string sanitizeUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  size_t i = 0;
  while (i < text.size()) appendUtf8(out, decodeUtf8(text, i));
  return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = decodeUtf8(text, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacementCharacter;
    }
    appendUtf8(out, cp);
  }
  return out;
}

}  // namespace rc
