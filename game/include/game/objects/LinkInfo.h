#pragma once
// LinkInfo: one part of a chain as the chain keeps it (in Chain::links, stored with the level).
//
// A part's local x axis runs along the chain from the A side to the B side; in its own unscaled frame its left
// end is at (−widthHalf, 0) and its right end at (+widthHalf, 0). Joint 1 joins its left side to the previous
// part (or, for the first part, to A); only the last part has joint 2, joining its right end to B.
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace rc {
class Body;
class HingeJoint;
}  // namespace rc

struct LinkInfo {
  rc::Ref<rc::SceneObject> obj;  // the part (a copy of a template, child of the chain)
  float width = 0;               // template width, unscaled
  float widthHalf = 0;           // width / 2
  float widthScaled = 0;         // width × the chain's scaleFactorX: the part's length in the world
  float widthScaledHalf = 0;
  float leftBorder = 0;  // the part's extent along the laid-out chain, measured from A
  float rightBorder = 0;
  int templateId = -1;                    // template of this part
  int templateIdNext = -1;                // template for a part added after this one (toward B)
  int templateIdPrev = -1;                // template for a part added before this one (toward A)
  rc::Ref<rc::Body> rb2D;                 // the part's body
  rc::Ref<rc::HingeJoint> hingleJoint_1;  // to the previous part or to A
  rc::Ref<rc::HingeJoint> hingleJoint_2;  // last part only: to B; empty otherwise

  // Local scale := (sX, sY, 1); widthScaled := width × sX; widthScaledHalf := widthScaled / 2.
  void updateScaleAndScaleProps(float sX, float sY);
  // Joint 1 is enabled and connected to `body` (false for a null body).
  bool hingle1_IsActiveAndConnectedTo(const rc::Body* body) const;
  // Joint 2 exists, is enabled and is connected to `body` (false for a null body).
  bool hingle2_IsExistActiveAndConnectedTo(const rc::Body* body) const;
};
