// The gyroscope service: attitude integrated from angular velocity, and "not supported" reaching the input on
// a machine without a gyroscope sensor (every desktop and CI machine).
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Gyroscope.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

TEST(GyroscopeTest, IntegratesAngularVelocityIntoAnAttitude) {
  struct Case {
    const char* what;
    Vec3 radiansPerSecond;
    float seconds;
    int steps;
    Vec3 axis;
    float degrees;
  };
  const Case cases[] = {
      {"a quarter turn about z in one step", {0, 0, kPi / 2}, 1, 1, {0, 0, 1}, 90},
      {"the same in sixty steps", {0, 0, kPi / 2}, 1.0f / 60, 60, {0, 0, 1}, 90},
      {"half a turn about x", {kPi, 0, 0}, 0.5f, 2, {1, 0, 0}, 180},
      {"no motion", {0, 0, 0}, 1, 10, {0, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    Quat q;
    for (int i = 0; i < c.steps; ++i) q = Gyroscope::integrate(q, c.radiansPerSecond, c.seconds);
    Quat want = Quat::axisAngle(c.axis, c.degrees);
    float dot = std::fabs(q.x * want.x + q.y * want.y + q.z * want.z + q.w * want.w);
    EXPECT_NEAR(dot, 1, 1e-4) << c.what;
  }
}

TEST(GyroscopeTest, WithoutASensorInputReadsNotSupported) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_SENSOR), 0) << SDL_GetError();
  bool hasGyro = false;
  for (int i = 0; i < SDL_NumSensors(); ++i) hasGyro = hasGyro || SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO;
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (hasGyro) GTEST_SKIP() << "this machine has a gyroscope";

  TestWorldOptions o;
  o.loadProject = false;
  o.gameTypes = false;
  TestWorld w(o);
  w->input().setGyro(true);  // stale state from elsewhere must be overwritten
  auto& gyro = w->addService(std::make_unique<Gyroscope>());
  EXPECT_FALSE(gyro.supported()) << "no gyroscope sensor here";
  w.step();
  EXPECT_FALSE(w->input().gyroSupported()) << "the frame tells the game there is no gyroscope";
}

}  // namespace
}  // namespace rc::test
