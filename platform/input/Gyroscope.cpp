/*
 * Opens the first gyro sensor that SDL lets it open, then on each inbound call adds the measured
 * turn to a running attitude and hands that to Input. The constructor decides the rest: without a
 * sensor Input is told "unsupported", and the destructor undoes just the steps that succeeded.
 */
#include "platform/input/Gyroscope.h"

#include <SDL.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rc {

Gyroscope::Gyroscope() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
    Log::warning(std::string("gyroscope: no sensor support: ") + SDL_GetError());
    return;
  }
  subsystem_ = true;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
    sensor_ = SDL_SensorOpen(i);
    if (sensor_) break;
  }
}

Gyroscope::~Gyroscope() {
  if (sensor_) SDL_SensorClose(sensor_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

Quat Gyroscope::integrate(Quat attitude, Vec3 w, float seconds) {
  float rate = w.length();
  if (rate < 1e-9f || seconds <= 0) return attitude;
  // Angle is rate times time, in degrees: pi rad/s for 0.5 s turns 90 degrees about w.
  Quat step = Quat::axisAngle(w, rate * seconds * kRadToDeg);
  return (attitude * step).normalized();
}

void Gyroscope::deliverInbound(Engine& engine) {
  if (!sensor_) {
    engine.input().setGyro(false);
    return;
  }
  SDL_SensorUpdate();
  float data[3] = {0, 0, 0};
  // A failed read keeps the last attitude, which is still passed on.
  if (SDL_SensorGetData(sensor_, data, 3) == 0)
    attitude_ = integrate(attitude_, {data[0], data[1], data[2]}, engine.clock().unscaledDeltaTime());
  engine.input().setGyro(true, attitude_);
}

}  // namespace rc

namespace rc {

void installGyroscope(Engine& engine) { engine.addService(std::make_unique<Gyroscope>()); }

}  // namespace rc
