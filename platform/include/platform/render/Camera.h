#pragma once
// Camera: the orthographic view of the level. Screen pixels (origin bottom-left, y up) map to world units
// through the camera's position and `orthographicSize`; the level plane is z = 0 and the main camera normally
// sits at z = -10 looking along +z, so a screen point at depth d is the world point d units in front of it.
//
// The camera does not turn: its rotation is ignored (a 2D game). The screen size is the engine's
// (Engine::screenSize, pixels). Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rc {

class Engine;

// A ray in world space: origin and a unit direction.
struct CameraRay {
  Vec3 origin;
  Vec3 direction{0, 0, 1};
  Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
  // --- authored fields ---
  float orthographicSize = 5;                // half the view height in world units
  Color background{0.16f, 0.19f, 0.25f, 1};  // what the frame is cleared to
  int depth = 0;                             // with several cameras the lowest depth is the main one
  bool isMain = true;                        // may be the main camera (see main())

  // The main camera: among the active, enabled cameras with isMain, the lowest depth (then the first created).
  // Null when there is none.
  static Camera* main(Engine& engine);

  // --- conversions (screen pixels origin bottom-left ↔ world) ---
  Vec2 screenSize() const;      // pixels, the engine's
  float pixelsPerUnit() const;  // screen pixels per world unit
  // World point → (x, y) screen pixels, z = distance in front of the camera along its view axis.
  Vec3 worldToScreen(Vec3 world) const;
  // (x, y) screen pixels, z = distance in front of the camera → world point.
  Vec3 screenToWorld(Vec3 screen) const;
  // The ray from the camera's near plane through a screen point, along the view direction.
  CameraRay screenPointToRay(Vec2 screen) const;
  // World size ↔ screen pixels (scalar, for sprite sizes and line widths).
  float worldToPixels(float units) const { return units * pixelsPerUnit(); }

  // The world rectangle the camera sees on the level plane: min corner and size.
  Vec2 viewMin() const;
  Vec2 viewSize() const;
};

}  // namespace rc
