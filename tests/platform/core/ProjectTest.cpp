// The project file: the scene build list, layers and their matrix, and every way it can be wrong.
#include <gtest/gtest.h>

#include "platform/core/Project.h"
#include "platform/core/TypeRegistry.h"

namespace rc {
namespace {

TEST(Project, ReadsTheBuildListLayersAndMatrix) {
  Project p = Project::parse(R"({"scenes":[{"name":"Launch","file":"scenes/Launch.json"},
                                            {"name":"Level1","file":"scenes/Level1.json"}],
      "layers":["Default","UI","Enemy","Bullet"],"collision":{"ignore":[["Enemy","Bullet"],[1,1]]},
      "fixedStep":0.01,"velocityIterations":12,"positionIterations":6,"gravity":[0,-5],
      "referenceResolution":[1920,1080],"settings":{"font":"x.ttf"}})",
                             "project.json");
  // A scene's index is its position in the file's list, counted from 0: Launch is 0 and Level1 is
  // 1. A name that isn't listed gives -1 and does not throw.
  EXPECT_EQ(p.sceneIndex("Level1"), 1);
  EXPECT_EQ(p.sceneIndex("Level9"), -1);
  ASSERT_NE(p.scene(0), nullptr);
  EXPECT_EQ(p.scene(0)->file, "scenes/Launch.json");
  // The list holds two scenes, so 2 is the first index past the end and yields null.
  EXPECT_EQ(p.scene(2), nullptr);
  // Layers are numbered by position too: Enemy is 2 and Bullet is 3. The file lists this pair
  // once, by name, so asking in both orders shows that the matrix is kept symmetric.
  EXPECT_FALSE(p.collides(2, 3)) << "Enemy and Bullet ignore each other";
  EXPECT_FALSE(p.collides(3, 2)) << "both ways";
  // The pair [1,1] is given by index and makes layer 1, UI, ignore itself.
  EXPECT_FALSE(p.collides(1, 1));
  EXPECT_TRUE(p.collides(0, 2)) << "every other pair collides";
  EXPECT_FLOAT_EQ(p.fixedStep, 0.01f);
  EXPECT_EQ(p.velocityIterations, 12);
  EXPECT_EQ(p.positionIterations, 6);
  EXPECT_EQ(Project{}.velocityIterations, 8) << "Box2D's usual passes unless the file says otherwise";
  EXPECT_EQ(Project{}.positionIterations, 3);
  EXPECT_EQ(p.gravity, (Vec2{0, -5}));
  EXPECT_EQ(p.setting("font"), "x.ttf");
  EXPECT_EQ(p.setting("missing", "fallback"), "fallback");
}

TEST(Project, BadProjectFilesNameTheFileAndTheEntry) {
  struct Case {
    const char* json;
    const char* says;
  };
  // Each row holds one faulty file and a fragment its error must contain. The two pass counts are
  // tried just outside their limits, 0 and 101 for a range of 1 to 100.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "must be a JSON object"},
      {R"({"scenes":[{"name":"A"}]})", "scenes[0]: needs a \"file\""},
      {R"({"scenes":[{"name":"A","file":"../../etc/passwd"}]})", "inside the assets folder"},
      {R"({"scenes":[{"name":"A","file":"/etc/passwd"}]})", "inside the assets folder"},
      {R"({"scenes":[{"name":"A","file":"a.json"},{"name":"A","file":"b.json"}]})", "duplicate scene name 'A'"},
      {R"({"layers":["Default"],"collision":{"ignore":[["Default","Nope"]]}})", "unknown layer 'Nope'"},
      {R"({"collision":{"ignore":[[0,40]]}})", "layer index out of range"},
      {R"({"fixedStep":0})", "fixedStep"},
      {R"({"gravity":[0]})", "gravity: expected [x, y]"},
      {R"({"velocityIterations":0})", "velocityIterations: must lie between 1 and 100"},
      {R"({"positionIterations":101})", "positionIterations: must lie between 1 and 100"},
      {R"({"velocityIterations":2.5})", "whole number"},
      {R"({"referenceResolution":[0,720]})", "must be positive"},
      {R"({"settings":[]})", "settings: expected an object"},
  };
  for (const auto& c : cases) {
    try {
      Project::parse(c.json, "assets/project.json");
      // This failure is not fatal, so the remaining rows still run after a file is wrongly
      // accepted.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const LoadError& e) {
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the very start, so this is a "starts
      // with" test.
      EXPECT_EQ(what.rfind("assets/project.json", 0), 0u) << "names the file first: " << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << "expected '" << c.says << "' in: " << what;
    }
  }
  EXPECT_THROW(Project::load("/nonexistent/project.json"), LoadError) << "a missing file is a LoadError too";
}

}  // namespace
}  // namespace rc
