#pragma once
// TestWorld: a headless engine for tests. Builds scenes from JSON strings or in code, steps frames with a
// fixed frame time, drives the pointer and keys, and reads the log.
//
//   rc::test::TestWorld w;                     // the project's assets, platform + game types registered
//   w.load(R"({"objects":[{"name":"A","components":[{"type":"Probe"}]}]})");
//   w.step(3);
//   EXPECT_TRUE(w.log().contains("..."));
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace rc::test {

struct TestWorldOptions {
  std::string assetDir;         // empty: the project's own assets folder
  bool services = true;         // install the platform services (headless, silent, temp settings file)
  bool gameTypes = true;        // register the game's and publisher's types too
  float frameTime = 1.0f / 60;  // seconds per step
  bool loadProject = true;

  // The engine and the platform's types only: no services, no game types (tests that add what they need).
  static TestWorldOptions bare() {
    TestWorldOptions o;
    o.services = false;
    o.gameTypes = false;
    return o;
  }
};

class TestWorld {
public:
  explicit TestWorld(TestWorldOptions options = {});
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  Engine& engine() { return *engine_; }
  Engine* operator->() { return engine_.get(); }
  MemoryLogSink& log() { return *log_; }
  float frameTime() const { return options_.frameTime; }

  // Replaces the loaded scenes with one built from JSON text. Throws rc::LoadError.
  void load(std::string_view json, std::string name = "Test");
  // Runs n frames of frameTime each.
  void step(int frames = 1);
  // Runs frames until at least `seconds` of real (frame) time passed.
  void stepSeconds(double seconds);

  // Pointer in screen pixels (origin bottom-left); the events are latched by the next step.
  void pointerDown(Vec2 screen) { engine_->input().pointerDown(screen); }
  void pointerMove(Vec2 screen) { engine_->input().pointerMove(screen); }
  void pointerUp(Vec2 screen) { engine_->input().pointerUp(screen); }
  // Down, one frame, up, one frame.
  void tap(Vec2 screen);

  // A fresh folder for this world's files (removed with the world).
  const std::filesystem::path& tempDir() const { return tempDir_; }
  std::string settingsPath() const { return (tempDir_ / "settings.db").string(); }

  static std::string sourceDir();

private:
  TestWorldOptions options_;
  std::filesystem::path tempDir_;
  std::shared_ptr<MemoryLogSink> log_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace rc::test
