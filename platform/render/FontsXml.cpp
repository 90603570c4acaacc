/*
 * Scanner cuts the XML into tokens one at a time, and simplifiedChinese() runs a small state
 * machine over them: a family's start tag switches the Chinese section on or off, a font's start
 * tag inside it adds a Candidate, and the next non-blank text becomes that candidate's file.
 * Tokens own copies of their strings, while the Scanner only views the caller's text, which has to
 * outlive the scan. After the last token, candidates without a file are dropped and the rest
 * sorted by rank.
 */
#include "platform/render/FontsXml.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace rc {

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isXmlSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isXmlSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Works in one pass, and decoded output is not looked at again: "&amp;lt;" becomes "&lt;", not
// "<". Other sequences that begin with '&', numeric ones included, are copied as they stand.
std::string decodeEntities(std::string_view s) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    bool replaced = false;
    for (const auto& [name, c] : kEntities)
      if (s.substr(i, name.size()) == name) {
        out += c;
        i += name.size() - 1;
        replaced = true;
        break;
      }
    if (!replaced) out += s[i];
  }
  return out;
}

// One piece of the document: a start tag (with its attributes), an end tag, or the text between tags.
struct Token {
  enum class Kind { Start, End, Text } kind = Kind::Text;
  std::string name;  // the element's name for tags, the decoded text for Text
  std::map<std::string, std::string, std::less<>> attributes;
  bool selfClosing = false;
};

class Scanner {
public:
  explicit Scanner(std::string_view xml) : s_(xml) {}

  // The next token; false at the end of the document or at something this reader does not understand.
  bool next(Token& t) {
    while (pos_ < s_.size()) {
      if (s_[pos_] != '<') return text(t);
      // The comment form has to be tried before "<!": a '>' inside a comment would otherwise end
      // the skip early and turn the rest into text.
      if (skip("<!--", "-->") || skip("<?", "?>") || skip("<!", ">")) continue;
      return tag(t);
    }
    return false;
  }

private:
  bool skip(std::string_view open, std::string_view close) {
    if (s_.compare(pos_, open.size(), open) != 0) return false;
    size_t end = s_.find(close, pos_ + open.size());
    // An unclosed construct swallows the rest of the document, and next() then returns false.
    pos_ = end == std::string_view::npos ? s_.size() : end + close.size();
    return true;
  }
  bool text(Token& t) {
    size_t end = std::min(s_.find('<', pos_), s_.size());
    t = Token{};
    t.name = decodeEntities(s_.substr(pos_, end - pos_));
    pos_ = end;
    return true;
  }
  std::string_view name() {
    size_t start = pos_;
    while (pos_ < s_.size() && !isXmlSpace(s_[pos_]) && s_[pos_] != '>' && s_[pos_] != '/' && s_[pos_] != '=') ++pos_;
    return s_.substr(start, pos_ - start);
  }
  void spaces() {
    while (pos_ < s_.size() && isXmlSpace(s_[pos_])) ++pos_;
  }
  bool tag(Token& t) {
    // The caller passes the same Token each time, so the previous tag's attributes must be
    // cleared.
    t = Token{};
    ++pos_;  // '<'
    t.kind = pos_ < s_.size() && s_[pos_] == '/' ? Token::Kind::End : Token::Kind::Start;
    if (t.kind == Token::Kind::End) ++pos_;
    t.name = std::string(name());
    if (t.name.empty()) return false;
    while (true) {
      spaces();
      if (pos_ >= s_.size()) return false;
      if (s_[pos_] == '>') break;
      if (s_.compare(pos_, 2, "/>") == 0) {
        t.selfClosing = true;
        // Steps over the '/' only; the shared ++pos_ after the loop takes the '>'.
        ++pos_;
        break;
      }
      if (!attribute(t)) return false;
    }
    ++pos_;  // '>'
    return true;
  }
  bool attribute(Token& t) {
    std::string_view key = name();
    spaces();
    if (key.empty() || pos_ >= s_.size() || s_[pos_] != '=') return false;
    ++pos_;
    spaces();
    if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return false;
    const char quote = s_[pos_++];
    size_t end = s_.find(quote, pos_);
    if (end == std::string_view::npos) return false;
    // When a key is repeated, emplace keeps its first value.
    t.attributes.emplace(std::string(key), decodeEntities(s_.substr(pos_, end - pos_)));
    pos_ = end + 1;
    return true;
  }

  std::string_view s_;
  size_t pos_ = 0;
};

bool namesSimplifiedChinese(std::string_view langs) {
  // A comma- or space-separated list of BCP 47 tags; "zh-Hans" and its subtags ("zh-Hans-CN") count.
  size_t i = 0;
  while (i < langs.size()) {
    size_t end = langs.find_first_of(", ", i);
    if (end == std::string_view::npos) end = langs.size();
    std::string tag(langs.substr(i, end - i));
    std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
    // The trailing dash keeps a longer subtag from matching by its prefix. For "und-Hani, zh-Hans"
    // the loop sees "und-hani", an empty tag between comma and space, then "zh-hans".
    if (tag == "zh-hans" || tag.rfind("zh-hans-", 0) == 0) return true;
    i = end + 1;
  }
  return false;
}

template <typename T>
T number(const std::map<std::string, std::string, std::less<>>& attributes, std::string_view key, T fallback) {
  auto it = attributes.find(key);
  if (it == attributes.end()) return fallback;
  T value{};
  const std::string& s = it->second;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole string has to be a number: "400x", "", " 400", a negative or an overflowing value
  // give the fallback.
  return error == std::errc() && end == s.data() + s.size() && value >= 0 ? value : fallback;
}

struct Candidate {
  FontsXml::Font font;
  int rank = 0;  // lower is better
};

}  // namespace

std::vector<FontsXml::Font> FontsXml::simplifiedChinese(std::string_view xml) {
  std::vector<Candidate> found;
  Scanner scanner(xml);
  Token t;
  bool inChineseFamily = false;
  constexpr size_t kNone = static_cast<size_t>(-1);
  size_t open = kNone;  // the <font> whose file name is being read
  bool fileRead = false;
  while (scanner.next(t)) {
    if (t.kind == Token::Kind::Start && t.name == "family") {
      auto lang = t.attributes.find("lang");
      // A self-closing family has no end tag to reset the flag, so it must not set it.
      inChineseFamily = !t.selfClosing && lang != t.attributes.end() && namesSimplifiedChinese(lang->second);
    } else if (t.kind == Token::Kind::End && t.name == "family") {
      inChineseFamily = false;
    } else if (t.kind == Token::Kind::Start && t.name == "font" && inChineseFamily && !t.selfClosing) {
      Candidate c;
      c.font.index = number<long>(t.attributes, "index", 0);
      c.font.weight = number<int>(t.attributes, "weight", 400);
      auto style = t.attributes.find("style");
      // With 4, 2 and 1, each criterion outweighs the later ones together: an italic face of
      // weight 700 without fallbackFor gets 3 and still precedes an upright 400 with it, which
      // gets 4.
      c.rank = (t.attributes.count("fallbackFor") ? 4 : 0) +
               (style != t.attributes.end() && style->second == "italic" ? 2 : 0) + (c.font.weight == 400 ? 0 : 1);
      found.push_back(std::move(c));
      open = found.size() - 1;
      fileRead = false;
    } else if (t.kind == Token::Kind::Text && open != kNone && !fileRead) {
      // The file name is the font's first text; <axis> children and the space around them follow it.
      std::string_view name = trim(t.name);
      // Blank text, such as a line break after the start tag, leaves fileRead false so that the
      // name can still come.
      if (!name.empty()) {
        found[open].font.file = std::string(name);
        fileRead = true;
      }
    } else if (t.kind == Token::Kind::End && t.name == "font") {
      open = kNone;
    }
  }
  // A font whose text was blank, or cut off by the end of the scan, names no file.
  std::erase_if(found, [](const Candidate& c) { return c.font.file.empty(); });
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
  std::vector<Font> out;
  for (Candidate& c : found) out.push_back(std::move(c.font));
  return out;
}

}  // namespace rc
