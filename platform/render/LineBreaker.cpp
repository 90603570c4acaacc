#include "platform/render/LineBreaker.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

#include "platform/core/Utf.h"

namespace rc {

namespace {

bool isNewline(char32_t c) {
  return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// The text decoded once: its code points, the byte where each starts, and libunibreak's verdict after each.
struct Breaks {
  std::string_view text;
  std::vector<utf32_t> cps;
  std::vector<size_t> at;   // at[k]: first byte of cps[k]; at[size] is the end of the text
  std::vector<char> after;  // LINEBREAK_* between cps[k] and cps[k + 1]

  explicit Breaks(std::string_view utf8) : text(utf8) {
    // libunibreak's tables are indexed on first use; the index is built once for every thread.
    static std::once_flag indexed;
    std::call_once(indexed, init_linebreak);
    size_t i = 0;
    while (i < text.size()) {
      at.push_back(i);
      const char32_t cp = decodeUtf8(text, i);
      // libunibreak 1.1 takes U+FFFF for the end of its input (its EOS) and asserts when one stands before the
      // end; the noncharacter breaks as the replacement character does.
      cps.push_back(cp == 0xFFFF ? 0xFFFD : cp);
    }
    at.push_back(text.size());
    after.resize(cps.size());
    // "zh" adds the Chinese reading of the curly quotes: “ ‘ open, ” ’ close.
    if (!cps.empty()) set_linebreaks_utf32(cps.data(), cps.size(), "zh", after.data());
  }
  std::string_view bytes(size_t a, size_t b) const { return text.substr(at[a], at[b] - at[a]); }
  size_t trimmedEnd(size_t a, size_t e) const {
    while (e > a && isSpace(cps[e - 1])) --e;
    return e;
  }
};

struct Span {
  size_t begin = 0;
  size_t end = 0;
  int width = 0;
};

// Where the line that starts at `s` ends when `fit` characters fit: the last break opportunity whose line (its
// trailing spaces aside) fits, else `fit` characters (a word wider than the box). `next` is where the
// following line starts.
size_t lineEnd(const Breaks& t, size_t s, size_t b, size_t fit, size_t& next) {
  size_t best = 0;
  for (size_t e = s + 1; e <= b; ++e) {
    const size_t end = t.trimmedEnd(s, e);
    if (end - s > fit) break;
    if (end > s && (e == b || t.after[e - 1] == LINEBREAK_ALLOWBREAK)) best = e;
  }
  if (best > 0) {
    next = best;
    return t.trimmedEnd(s, best);
  }
  next = s + std::max<size_t>(fit, 1);
  return next;
}

// The greedy lines of the paragraph [a, b) at `width`. With `maxLines` set, gives up once there are more.
std::vector<Span> wrap(const Breaks& t, size_t a, size_t b, int width, LineBreaker::Measure& m, size_t maxLines) {
  std::vector<Span> lines;
  size_t s = a;
  while (true) {
    while (s < b && isSpace(t.cps[s])) ++s;
    if (s >= b) break;
    if (maxLines > 0 && lines.size() == maxLines) {
      lines.push_back({s, b, 0});
      break;
    }
    const size_t fit = m.fitting(t.bytes(s, b), width);
    size_t next = b;
    size_t end = t.trimmedEnd(s, b);
    if (s + fit < end) end = lineEnd(t, s, b, fit, next);
    int w = m.width(t.bytes(s, end));
    // Shaping the line alone can come out a pixel wider than its share of the longer text: take a shorter one.
    while (w > width && end - s > 1) {
      end = lineEnd(t, s, b, end - s - 1, next);
      w = m.width(t.bytes(s, end));
    }
    lines.push_back({s, end, w});
    s = next;
  }
  if (lines.empty()) lines.push_back({a, a, 0});
  return lines;
}

// A last line that cannot break inside: one character (with the marks that cling to it) or one word.
bool isLone(const Breaks& t, const Span& line) {
  for (size_t k = line.begin; k + 1 < line.end; ++k)
    if (t.after[k] == LINEBREAK_ALLOWBREAK) return false;
  return true;
}

std::vector<Span> wrapParagraph(const Breaks& t, size_t a, size_t b, int width, LineBreaker::Measure& m) {
  std::vector<Span> lines = wrap(t, a, b, width, m, 0);
  // A short paragraph in two lines (a label) reads best even; in a longer one only a lone last piece is moved.
  const bool uneven = lines.size() == 2 && lines[1].width * 2 < lines[0].width;
  if (lines.size() < 2 || !(uneven || isLone(t, lines.back()))) return lines;
  // The last two lines again, at the narrowest width that keeps them two (a narrower box never gives fewer).
  const size_t from = lines[lines.size() - 2].begin;
  int low = 1, high = width;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (wrap(t, from, b, mid, m, 2).size() <= 2) high = mid;
    else low = mid + 1;
  }
  if (high >= width) return lines;
  lines.resize(lines.size() - 2);
  for (const Span& line : wrap(t, from, b, high, m, 0)) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<LineBreaker::Line> LineBreaker::breakLines(std::string_view text, int boxWidth, Measure& measure) {
  const Breaks t(text);
  std::vector<Line> out;
  auto paragraph = [&](size_t a, size_t b) {
    if (boxWidth <= 0) {
      out.push_back({std::string(t.bytes(a, b)), a < b ? measure.width(t.bytes(a, b)) : 0});
      return;
    }
    for (const Span& line : wrapParagraph(t, a, b, boxWidth, measure))
      out.push_back({std::string(t.bytes(line.begin, line.end)), line.width});
  };
  size_t start = 0;
  for (size_t k = 0; k < t.cps.size(); ++k) {
    if (t.after[k] != LINEBREAK_MUSTBREAK || !isNewline(t.cps[k])) continue;
    size_t end = k + 1;
    while (end > start && isNewline(t.cps[end - 1])) --end;  // "\r\n" is one break
    paragraph(start, end);
    start = k + 1;
  }
  paragraph(start, t.cps.size());
  return out;
}

}  // namespace rc
