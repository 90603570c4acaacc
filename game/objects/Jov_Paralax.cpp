/*
 * Turns the object with the device's gyroscope. start puts the object under a new container at the
 * same position, Enablegyro turns that container, and each update writes the attitude combined
 * with rot as the local rotation. Without a gyroscope the rotation is left alone, but the text is
 * still written.
 */
#include "game/objects/Jov_Paralax.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

bool Jov_Paralax::Enablegyro() {
  const rc::Input& input = engine().input();
  rc::Log::info(std::string("gyroscope supported: ") + (input.gyroSupported() ? "true" : "false"));
  if (!input.gyroSupported()) return false;
  gyroscope = rc::GyroHandle(input);
  gyroscope.setEnabled(true);
  if (rc::SceneObject* box = Cameraobject.get()) box->placement().setEulerAngles({90, 90, 0});
  rot = rc::Quat{0, 0, 1, 0};
  return true;
}

std::string Jov_Paralax::rotationText(rc::Quat q) {
  // Components of a unit quaternion take at most 7 characters each, as in "-0.7071", so the text
  // needs 36 and a terminator; snprintf would cut off anything beyond the buffer.
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.4f, %.4f, %.4f, %.4f)", q.x, q.y, q.z, q.w);
  return buf;
}

void Jov_Paralax::start() {
  rc::SceneObject& box = engine().createObject("camera container");
  box.placement().setPosition(placement().position());
  object().setParent(&box, true);
  Cameraobject = &box;
  // Must follow the assignment of Cameraobject, through which Enablegyro reaches the container.
  gyroEnabled = Enablegyro();
}

void Jov_Paralax::update() {
  if (gyroEnabled) placement().setLocalRotation(gyroscope.attitude() * rot);
  if (rc::Text* t = texts.get()) t->setText(rotationText(placement().localRotation()));
}

RC_REGISTRATION(Jov_Paralax) {
  types.component<Jov_Paralax>("Jov_Paralax")
      .field("gyroEnabled", &Jov_Paralax::gyroEnabled, "true once the gyroscope is in use")
      .field("Cameraobject", &Jov_Paralax::Cameraobject, "the container made at start")
      .field("rot", &Jov_Paralax::rot, "correction after the attitude; (0, 0, 1, 0) once the gyroscope is in use")
      .field("texts", &Jov_Paralax::texts, "receives the local rotation as text every frame");
}
