#pragma once
// SteelDropScript: the dropping steel block. On an object with a Body (its authored type holds it up: static or
// kinematic). When it starts it becomes the class-wide `steelDrop_ref`, the block a plank flags. Every frame
// while `checkSteelDrop` is set, its body is made dynamic with a mass of 500, so it falls under gravity.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SteelDropScript : public rc::Component {
public:
  bool checkSteelDrop = false;                    // drop request, set by the plank; never cleared
  static rc::Ref<SteelDropScript> steelDrop_ref;  // the block that started most recently

  static constexpr float kDropMass = 500;

  void start() override;
  void update() override;
};
