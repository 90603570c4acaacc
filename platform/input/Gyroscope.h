#pragma once
// Gyroscope: the device's gyroscope through SDL's sensor API, feeding Engine::input().setGyro each frame.
// The sensor reports angular velocity; the attitude is its integral since the sensor was opened (starting at
// the identity). Where the device has no gyroscope (desktops), input reads "not supported".
//
// A Service: opened when constructed, read in the frame's inbound phase (right after input). Main thread only.
#include "platform/core/Math.h"
#include "platform/core/Service.h"

struct _SDL_Sensor;

namespace rc {

class Gyroscope : public Service {
public:
  Gyroscope();
  ~Gyroscope() override;
  Gyroscope(const Gyroscope&) = delete;
  Gyroscope& operator=(const Gyroscope&) = delete;

  bool supported() const { return sensor_ != nullptr; }
  Quat attitude() const { return attitude_; }

  // Turns the attitude by angular velocity `radiansPerSecond` (device axes) over `seconds`.
  static Quat integrate(Quat attitude, Vec3 radiansPerSecond, float seconds);

  void deliverInbound(Engine& engine) override;

private:
  _SDL_Sensor* sensor_ = nullptr;
  bool subsystem_ = false;
  Quat attitude_{};
};

}  // namespace rc
