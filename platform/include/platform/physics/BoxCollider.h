#pragma once
// BoxCollider: an axis-aligned box (in the object's frame) of `size` local units centred on the offset.
// Field "size" ([w, h], both > 0). See Collider.
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFields.h"

namespace rc {

class BoxCollider : public Collider {
public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);  // both > 0 and finite; other values are logged and ignored

protected:
  void makeShapes(ShapeSink& sink) const override;

private:
  friend void rcRegister_BoxCollider(class TypeRegistry&);  // its registration block, in BoxCollider.cpp
  PositiveVec2 size_{Vec2{1, 1}};
};

}  // namespace rc
