#pragma once
// Quon_KuoZhan: small placement helpers shared by the publisher components' editor set-up.
#include "platform/core/Placement.h"

class Quon_KuoZhan {
public:
  // Puts `t` at the world origin with zero world rotation and a local scale of one. Returns `t` for chaining.
  static rc::Placement& Zero(rc::Placement& t);
};
