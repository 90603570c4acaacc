#pragma once
// HintGhost: a bought hint, shown while the level is played: a ghost of the aim line from the gun's pivot
// toward `aim` (the point where the finger lifts for the first shot of the level's win), `stretch` world units
// of it (the first stretch of the shot's path), and a marker on that line `markerReach` units out from the
// pivot (or at `aim` when it is nearer): the gun turns toward the finger, so a press anywhere on the line fires
// the same shot, and the marker stays clear of the view's edges, where the HUD's texts sit. Made by Jov_InGameUI at the level's start
// on an object of its own at the scene's root (it goes with the level); visual only, nothing reads it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class HintGhost : public rc::Component {
public:
  rc::Vec3 aim{0, 0, 0};  // world units
  float stretch = 5;      // world units of the path shown from the pivot
  float markerReach = 3;  // world units from the pivot to the marker

  static constexpr const char* kObjectName = "HintGhost";
  static constexpr const char* kMarkerSprite = "HintMarker";
  static constexpr int kSortingOrder = 13;  // under the shot's trail (14) and the shot (15)

  void start() override;
};
