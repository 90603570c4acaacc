/*
 * Keeps a chain part's scaled sizes in step with its scale and tests what its joints hold.
 */
#include "game/objects/LinkInfo.h"

#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"

void LinkInfo::updateScaleAndScaleProps(float sX, float sY) {
  if (rc::SceneObject* o = obj.get()) o->placement().setLocalScale({sX, sY, 1});
  // Starts from the unscaled width, so repeated calls don't compound: width 2 with sX 0.5 gives 1,
  // half 0.5.
  widthScaled = width * sX;
  widthScaledHalf = widthScaled / 2;
}

bool LinkInfo::hingle1_IsActiveAndConnectedTo(const rc::Body* body) const {
  const rc::HingeJoint* j = hingleJoint_1.get();
  // Without the null test, a joint connected to nothing would match a null body.
  return body && j && j->enabled() && j->connectedBody() == body;
}

bool LinkInfo::hingle2_IsExistActiveAndConnectedTo(const rc::Body* body) const {
  const rc::HingeJoint* j = hingleJoint_2.get();
  return body && j && j->enabled() && j->connectedBody() == body;
}
