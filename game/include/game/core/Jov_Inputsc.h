#pragma once
// Jov_Inputsc: a diagnostic. Every frame it converts the screen point (0, 24) to a world point on the plane of
// myRectT through MainCam and logs two lines: whether that worked ("True" / "False"), then the point.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace rc {
class Camera;
class LayoutRect;
}  // namespace rc

class Jov_Inputsc : public rc::Component {
public:
  rc::Ref<rc::Camera> MainCam;      // the main camera, found when it starts
  rc::Ref<rc::LayoutRect> myRectT;  // the rectangle whose plane (its object's world z) is hit
  rc::Vec3 result{0, 0, 0};         // the last world point

  void start() override;
  void update() override;
};
