#pragma once
// Jov_Paralax: the gyroscope follower of a parallax backdrop. When it starts it puts its object into a new
// container object "camera container" made at the object's world position (the object keeps its world placement)
// and asks for the gyroscope (Enablegyro). Every frame, while the gyroscope is in use, the object's local rotation
// becomes the device attitude × `rot`; in every case the local rotation is written as text into `texts` (when
// set). Without a gyroscope the follower stays still; the log says the device has none.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/GyroHandle.h"

namespace rc {
class Text;
}

class Jov_Paralax : public rc::Component {
public:
  bool gyroEnabled = false;               // true once the gyroscope is in use
  rc::GyroHandle gyroscope;               // the device gyroscope, taken by Enablegyro
  rc::Ref<rc::SceneObject> Cameraobject;  // the container made at start
  rc::Quat rot{0, 0, 0, 0};               // correction after the attitude; (0, 0, 1, 0) once the gyroscope is in use
  rc::Ref<rc::Text> texts;                // receives the local rotation as text every frame

  // Logs whether the device has a gyroscope; with one, takes and enables it, turns the container to the Euler
  // angles (90, 90, 0) and sets `rot`. Returns whether the gyroscope is now in use.
  bool Enablegyro();
  // "(x, y, z, w)" with four decimals: the text written into `texts`.
  static std::string rotationText(rc::Quat q);

  void start() override;
  void update() override;
};
