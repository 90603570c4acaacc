#pragma once
// LaunchRoute: in the launch scene (build index 0). The first time the game starts, the loading canvas leads
// on to the menu. When a level returns to build index 0 later (the in-game level-list button), the canvas of
// the first visit already lives on and its duplicate only closes its panels; this sends the player straight on
// to build index 1, the menu.
#include "platform/core/Component.h"

class LaunchRoute : public rc::Component {
public:
  void awake() override;
};
