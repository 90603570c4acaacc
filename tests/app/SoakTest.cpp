// A short soak over the shipped game: random input reaches widgets, scenes and the host, and nothing is reported.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/Soak.h"
#include "platform/core/Log.h"
#include "tests/support/TestWorld.h"

namespace rc::app {
namespace {

TEST(Soak, AShortRandomPlayOverTheShippedScenesReportsNothing) {
  Soak soak(test::TestWorld::sourceDir() + "/assets", 7);
  const SoakReport r = soak.run(12000);
  EXPECT_EQ(r.frames, 12000);
  EXPECT_EQ(r.errors, 0) << (r.firstErrors.empty() ? "" : r.firstErrors.front());
  // It went places and did things.
  EXPECT_GE(r.loadsByScene.size(), 5u) << "most scenes of the build list were loaded";
  EXPECT_GT(r.presses, 0);
  EXPECT_GT(r.drags, 0);
  EXPECT_GT(r.clicks, 0);
  EXPECT_GE(r.widgetsClicked.size(), 5u);
  EXPECT_GT(r.keys, 0);
  EXPECT_GT(r.messages, 0);
  EXPECT_GT(r.hostCalls, 0);
  EXPECT_GT(r.rssStartKb, 0);
  EXPECT_GT(r.rssEndKb, 0);
}

TEST(Soak, AnErrorOfTheGameIsReported) {
  // A build list whose second scene is broken: the soak's random loads reach it and count its error.
  const auto dir = std::filesystem::temp_directory_path() / ("ricochet-soak-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json")
      << R"({"scenes":[{"name":"A","file":"scenes/A.json"},{"name":"B","file":"scenes/B.json"}]})";
  std::ofstream(dir / "scenes/A.json") << R"({"objects":[{"name":"Thing"}]})";
  std::ofstream(dir / "scenes/B.json") << "{";
  Log::setStderr(false);
  Soak soak(dir.string(), 3);
  const SoakReport r = soak.run(20000);
  std::filesystem::remove_all(dir);
  EXPECT_GT(r.errors, 0);
  ASSERT_FALSE(r.firstErrors.empty());
  EXPECT_NE(r.firstErrors.front().find("B.json"), std::string::npos) << r.firstErrors.front();
}

}  // namespace
}  // namespace rc::app
