/*
 * Sets up a headless engine with its own temp folder and in-memory log, then drives it frame by
 * frame. The constructor registers types before installing services, whose settings file lives in
 * that folder. Stepping and tapping both advance the engine by the configured frame time.
 */
#include "tests/support/TestWorld.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>

#include "game/GameTypes.h"
#include "platform/Platform.h"
#include "publisher/PublisherTypes.h"

namespace rc::test {

std::string TestWorld::sourceDir() { return RICOCHET_SOURCE_DIR; }

TestWorld::TestWorld(TestWorldOptions options) : options_(std::move(options)) {
  // The process id separates concurrent test runs; the atomic counter separates worlds within one
  // process.
  static std::atomic<int> counter{0};
  tempDir_ = std::filesystem::temp_directory_path() /
             ("ricochet-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(tempDir_);
  if (!std::getenv("RICOCHET_TEST_LOG")) Log::setStderr(false);
  log_ = std::make_shared<MemoryLogSink>();
  // Added before the engine is built, so messages logged during its construction are captured too.
  Log::addSink(log_);

  EngineConfig config;
  config.assetDir = options_.assetDir.empty() ? sourceDir() + "/assets" : options_.assetDir;
  config.headless = true;
  config.loadProject = options_.loadProject;
  engine_ = std::make_unique<Engine>(config);
  registerPlatformTypes(engine_->types());
  if (options_.gameTypes) {
    registerPublisherTypes(engine_->types());
    registerGameTypes(engine_->types());
  }
  if (options_.services) {
    PlatformOptions po;
    po.settingsPath = settingsPath();
    installPlatformServices(*engine_, po);
  }
}

TestWorld::~TestWorld() {
  // The engine goes first, while its log sink and folder still exist.
  engine_.reset();
  Log::removeSink(log_);
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(tempDir_, ec);
}

void TestWorld::load(std::string_view json, std::string name) { engine_->loadSceneFromText(json, std::move(name)); }

void TestWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->frame(options_.frameTime);
}

void TestWorld::stepSeconds(double seconds) {
  // Measured from the current clock, so repeated calls add up; the 1e-9 keeps rounding from
  // costing an extra frame.
  double start = engine_->clock().realTime();
  while (engine_->clock().realTime() - start + 1e-9 < seconds) engine_->frame(options_.frameTime);
}

void TestWorld::tap(Vec2 screen) {
  pointerDown(screen);
  step();
  pointerUp(screen);
  step();
}

}  // namespace rc::test
