/*
 * Checks sound names as slash-separated relative paths, and converts clips to and from saved
 * values: a name with a leading '$', or null for an empty clip.
 */
#include "platform/audio/AudioClip.h"

namespace rc {

// Walks the name part by part, so "music/../hit" fails at its second part and "a//b" at the empty
// one between the slashes.
bool AudioClip::validName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(start,
                                        slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

FieldCodec FieldTraits<AudioClip>::make() {
  return plainCodec<AudioClip>(
      "audio clip",
      [](AudioClip& c, const Value& v, ReadContext&) {
        if (v.isNull()) {
          c = AudioClip();
          return;
        }
        if (!v.isString()) throwFieldType("sound name", v);
        std::string name = v.asString();
        // The '$' is optional on reading: "$hit" and "hit" give the same clip. A lone "$" leaves
        // an empty name, which skips the check.
        if (!name.empty() && name.front() == '$') name.erase(0, 1);
        if (!name.empty() && !AudioClip::validName(name))
          throw LoadError("'" + v.asString() + "' is not a valid sound name");
        c = AudioClip(std::move(name));
      },
      [](const AudioClip& c, WriteContext&) { return c.empty() ? Value() : Value("$" + c.name()); });
}

}  // namespace rc
