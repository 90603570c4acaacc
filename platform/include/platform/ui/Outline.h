#pragma once
// Outline: an effect on the Text of the same object: the text is drawn again behind itself, shifted by
// `effectDistance` (canvas units, y up) in the four diagonal directions, in `effectColor`.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rc {

class Outline : public Component {
public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
};

}  // namespace rc
