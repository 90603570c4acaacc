// The window's renderer on a desktop: SDL's software renderer where no GPU device exists, SDL's own choice where
// one does, and whatever the environment names above both.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include "app/WindowRendererChoice.h"

namespace {

namespace fs = std::filesystem;
using rc::app::chooseWindowRenderer;
using rc::app::gpuDevicePresent;

// Each test starts from a path that does not exist yet: the process id keeps parallel runs apart,
// and a test makes only the folders it needs.
struct RendererChoice : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("ricochet-renderer-" + std::to_string(::getpid()));
  fs::path devices() { return root / "dri"; }
  // The environment variable and SDL's hints belong to the whole process, so they are undone here,
  // even after a failed assertion, or they would leak into the next test. The error_code overload
  // keeps the removal from throwing out of a destructor.
  ~RendererChoice() override {
    unsetenv("SDL_RENDER_DRIVER");
    SDL_ClearHints();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// SDL_GetHint gives null for an unset hint; that reads as "" here, so unset and empty compare
// alike.
std::string hint(const char* name) {
  const char* v = SDL_GetHint(name);
  return v ? v : "";
}

TEST_F(RendererChoice, AGpuNodeIsADeviceAndNothingElseIs) {
  EXPECT_FALSE(gpuDevicePresent(devices().string())) << "no folder at all";
  fs::create_directories(devices() / "by-path");
  std::ofstream(devices() / "notes.txt") << "x";
  EXPECT_FALSE(gpuDevicePresent(devices().string())) << "a folder without device nodes";
  for (const char* node : {"renderD128", "card0"}) {
    SCOPED_TRACE(node);
    // An empty regular file is enough to count, so the name decides, not the file type.
    std::ofstream(devices() / node) << "";
    EXPECT_TRUE(gpuDevicePresent(devices().string()));
    // Removed so that card0 is judged alone, not found present because of renderD128.
    fs::remove(devices() / node);
  }
}

TEST_F(RendererChoice, WithoutAGpuTheWindowDrawsInSoftwareUnlessTheEnvironmentSaysOtherwise) {
  SDL_ClearHints();
  fs::create_directories(devices());
  std::ofstream(devices() / "card0") << "";
  EXPECT_EQ(chooseWindowRenderer(devices().string()), "") << "a GPU: SDL chooses";
  EXPECT_EQ(hint(SDL_HINT_RENDER_DRIVER), "");

  fs::remove(devices() / "card0");
  const std::string line = chooseWindowRenderer(devices().string());
  EXPECT_NE(line.find("no GPU device in " + devices().string()), std::string::npos) << line;
  EXPECT_EQ(hint(SDL_HINT_RENDER_DRIVER), "software");
  EXPECT_EQ(hint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");

  // The folder still has no card, the case that just gave "software", so only the variable can
  // change the outcome. SDL_GetHint also reads the environment variable of the hint's name.
  SDL_ClearHints();
  setenv("SDL_RENDER_DRIVER", "opengl", 1);
  EXPECT_NE(chooseWindowRenderer(devices().string()).find("'opengl'"), std::string::npos);
  EXPECT_EQ(hint(SDL_HINT_RENDER_DRIVER), "opengl") << "the environment wins";
}

}  // namespace
