/*
 * Converts a sprite reference between a saved value and a Sprite, refusing on load any name that
 * SpriteLibrary::validName rejects; null stands for the empty sprite both ways.
 */
#include "platform/render/Sprite.h"

#include "platform/render/SpriteLibrary.h"

namespace rc {

FieldCodec FieldTraits<Sprite>::make() {
  return plainCodec<Sprite>(
      "sprite",
      [](Sprite& s, const Value& v, ReadContext&) {
        if (v.isNull()) {
          s = Sprite();
          return;
        }
        if (!v.isString()) throwFieldType("sprite name", v);
        std::string name = v.asString();
        // Only one '$' is dropped: "$ui/A" and "ui/A" both read as "ui/A".
        if (!name.empty() && name.front() == '$') name.erase(0, 1);
        if (!name.empty() && !SpriteLibrary::validName(name))
          throw LoadError("'" + v.asString() + "' is not a valid sprite name");
        s = Sprite(std::move(name));
      },
      [](const Sprite& s, WriteContext&) { return s.empty() ? Value() : Value("$" + s.name()); });
}

}  // namespace rc
