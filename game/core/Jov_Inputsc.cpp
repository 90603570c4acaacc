/*
 * Each frame, casts a ray from the main camera through the fixed screen point (0, 24), keeps where
 * it meets the rectangle's z plane, and logs the outcome.
 */
#include "game/core/Jov_Inputsc.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/LayoutRect.h"

void Jov_Inputsc::start() { MainCam = rc::Camera::main(engine()); }

void Jov_Inputsc::update() {
  bool hit = false;
  rc::Camera* cam = MainCam.get();
  rc::LayoutRect* rect = myRectT.get();
  if (cam && rect) {
    const float planeZ = rect->placement().position().z;
    rc::CameraRay ray = cam->screenPointToRay(rc::Vec2{0, 24});
    // A ray parallel to the plane would divide by zero. With the plane at z 0, origin z -10 and
    // direction z 0.5, t is 20.
    if (std::fabs(ray.direction.z) > 1e-6f) {
      const float t = (planeZ - ray.origin.z) / ray.direction.z;
      // A negative t puts the plane behind the ray's origin; result then keeps the last hit, which
      // is still logged below.
      if (t >= 0) {
        result = ray.at(t);
        hit = true;
      }
    }
  }
  rc::Log::info(hit ? "True" : "False");
  char text[96];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", result.x, result.y, result.z);
  rc::Log::info(text);
}

RC_REGISTRATION(Jov_Inputsc) {
  types.component<Jov_Inputsc>("Jov_Inputsc")
      .field("MainCam", &Jov_Inputsc::MainCam, "the main camera, found when it starts")
      .field("myRectT", &Jov_Inputsc::myRectT, "the rectangle whose plane (its object's world z) is hit")
      .field("result", &Jov_Inputsc::result, "the last world point");
}
