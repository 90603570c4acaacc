#pragma once
// WoodBlastScript: the hinged steel. Two steel pieces, each a Body with a HingeJoint holding it to something
// (the dropping block, say). Every frame once the plank named by Jov_WoodScript::wood_ref has been touched, it
// clears the connected body of steel_1's joint, then of steel_2's: each piece is then pinned to the world
// point where it hung instead of following what it held. Both pieces, each with its HingeJoint, are required.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class WoodBlastScript : public rc::Component {
public:
  rc::Ref<rc::SceneObject> steel_1;  // first steel piece (carries a HingeJoint)
  rc::Ref<rc::SceneObject> steel_2;  // second steel piece (carries a HingeJoint)

  void start() override;
  void update() override;

private:
  bool ready_ = false;
  bool warnedNoPlank_ = false;
};
