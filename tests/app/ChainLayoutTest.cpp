// `ricochet author --layout-chain`: the chain's layout on a scene file — the parts, joints and fields stored so
// the game loads them as laid out, a second run changing nothing, and bad requests leaving the file alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AuthorCommand.h"
#include "app/ChainLayout.h"
#include "game/objects/Chain.h"
#include "platform/core/Engine.h"
#include "platform/physics/Body.h"
#include "platform/physics/HingeJoint.h"
#include "tests/app/ChildProcess.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons between two readings, or with the text a test wrote, are
// byte for byte. A file that can't be opened gives an empty string rather than an error.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Two anchors 2 units apart (A without a body) and a chain of the shipped link templates; an untouched root.
std::string scene(const std::string& templates = R"("@ChainLinkIron","@ChainLinkGold")") {
  // The templates text is spliced unchanged between the list's brackets, so a caller passes JSON
  // list items with their quotes and commas. The chain finds its ends by id ("#a", "#b"), not by
  // name.
  return R"({
 "objects": [
  { "name": "Untouched", "position": [-7.0, 0] },
  { "name": "A", "id": "a", "position": [0, 2] },
  { "name": "B", "id": "b", "position": [2, 2], "components": [ { "type": "Body", "bodyType": "kinematic" } ] },
  { "name": "Chain", "components": [ { "type": "Chain", "A": "#a", "B": "#b", "chainMode": "Queue",
      "rbSettings": { "mass": 0.7 }, "templatesList": [ )" +
         templates + R"( ] } ] }
 ]
}
)";
}

class ChainLayoutTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id plus test name keeps tests that run side by side out of each other's Edit.json.
    dir_ = fs::temp_directory_path() / ("ricochet-chainlayout-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The stream is a temporary, so the text is flushed and the file closed before the path is
  // returned. Each call replaces the Edit.json of the call before.
  fs::path file(const std::string& text) {
    std::ofstream(dir_ / "Edit.json") << text;
    return dir_ / "Edit.json";
  }
  static std::string assets() { return TestWorld::sourceDir() + "/assets"; }
  // Runs the command's work inside the test process. The exit status and message come back as
  // values, and authorScene is handed layoutChain as the operation to apply to the named object.
  app::AuthorOutcome layout(const fs::path& p, const std::string& object = "Chain") {
    return app::authorScene(assets(), p.string(), object, app::layoutChain);
  }
  fs::path dir_;
};

TEST_F(ChainLayoutTest, TheLaidOutChainIsStoredAndLoadsAsLaidOut) {
  fs::path p = file(scene());
  app::AuthorOutcome out = layout(p);
  ASSERT_EQ(out.exitStatus, 0) << out.message;
  EXPECT_TRUE(out.changed);
  // Kept as the reference for the rest of the test: it is what the world loads, and what the
  // second run must reproduce.
  std::string once = readAll(p);
  // The source has this array on one line, so the written file is indented anew. What must survive
  // is the number's own spelling, -7.0 and not -7.
  EXPECT_NE(once.find(R"("position": [
    -7.0,)"),
            std::string::npos)
      << "a root the layout did not touch keeps its text";

  TestWorld w;
  w.load(once, "Edit");
  Chain* chain = w->findObjectOfType<Chain>();
  ASSERT_NE(chain, nullptr);
  // A is at x 0 and B at x 2. Four links of 0.4 end at 1.6, and a fifth would end at 2.0, on B
  // itself.
  ASSERT_EQ(chain->linksCount(), 4) << "0.4-unit links until one more would reach B";
  // The scene text gives A no Body, so one found here was added by the layout and stored in the
  // file.
  Body* a = w->find("A")->getComponent<Body>();
  ASSERT_NE(a, nullptr) << "A got its kinematic body";
  EXPECT_TRUE(a->isKinematic());
  for (int i = 0; i < 4; ++i) {
    const LinkInfo& l = chain->links[static_cast<size_t>(i)];
    SCOPED_TRACE("part " + std::to_string(i));
    // Fatal, because the checks below dereference all three.
    ASSERT_TRUE(l.obj && l.rb2D && l.hingleJoint_1);
    EXPECT_EQ(l.obj->name(), i % 2 ? "ChainLinkGold" : "ChainLinkIron") << "Queue order";
    // Centres lie half a link in from A and then one link apart: 0.2, 0.6, 1.0 and 1.4.
    EXPECT_NEAR(l.obj->placement().position().x, 0.2f + 0.4f * i, 1e-5f);
    EXPECT_FLOAT_EQ(l.rb2D->mass(), 0.7f) << "the chain's body settings were applied";
    // Each part hangs on the one before it through its first joint, and part 0 hangs on A's body.
    EXPECT_EQ(l.hingleJoint_1->connectedBody(), i == 0 ? a : chain->links[static_cast<size_t>(i - 1)].rb2D.get());
  }
  // The last part has a second joint, which closes the chain onto B.
  ASSERT_TRUE(chain->links[3].hingleJoint_2);
  EXPECT_EQ(chain->links[3].hingleJoint_2->connectedBody(), w->find("B")->getComponent<Body>());
  EXPECT_EQ(chain->templateListClone.size(), 2u);
  EXPECT_EQ(chain->_templatesListWidths, (std::vector<float>{0.4f, 0.4f}));
  w.step(60);
  EXPECT_TRUE(chain->links[0].hingleJoint_1->isActive()) << "the stored joints hold in the running game";

  // Lays out the file the first run wrote. The outcome's flag and the bytes on disk are checked
  // separately, so neither can hide a difference in the other.
  app::AuthorOutcome again = layout(p);
  EXPECT_EQ(again.exitStatus, 0) << again.message;
  EXPECT_FALSE(again.changed) << again.message;
  EXPECT_EQ(readAll(p), once) << "a second run changes nothing";
}

TEST_F(ChainLayoutTest, MovingAnAnchorAndRunningAgainRelaysTheChain) {
  fs::path p = file(scene());
  ASSERT_EQ(layout(p).exitStatus, 0);
  std::string text = readAll(p);
  // Searching from B's name, then its position key, then the first "2," lands on B's x. A search
  // from the start of the text could hit another object's numbers.
  auto at = text.find("\"name\": \"B\"");
  ASSERT_NE(at, std::string::npos);
  auto pos = text.find("2,", text.find("\"position\"", at));
  text.replace(pos, 2, "3,");  // B from (2, 2) to (3, 2)
  std::ofstream(p) << text;
  ASSERT_EQ(layout(p).exitStatus, 0);
  TestWorld w;
  w.load(readAll(p), "Edit");
  // Seven links end at 2.8 and an eighth would end at 3.2, past B at 3. The count also shows that
  // the four old links were not kept beside a full new set, which would give eleven.
  EXPECT_EQ(w->findObjectOfType<Chain>()->linksCount(), 7) << "three more links to B";
}

// The chain's editor reset destroys its parts; a reset of the whole scene then must not go on to the parts'
// components it had already listed.
TEST_F(ChainLayoutTest, ResettingEverySceneObjectOverALaidOutChainEmptiesItCleanly) {
  fs::path p = file(scene());
  ASSERT_EQ(layout(p).exitStatus, 0);
  app::AuthorOutcome out = app::authorScene(assets(), p.string(), "", app::resetObject);
  ASSERT_EQ(out.exitStatus, 0) << out.message;
  EXPECT_TRUE(out.changed);
  std::string once = readAll(p);
  // The name key is part of the search, so a template reference such as "@ChainLinkGold" does not
  // count as a part.
  EXPECT_EQ(once.find("\"name\": \"ChainLinkGold\""), std::string::npos) << "the parts are gone:\n" << once;

  TestWorld w;
  w.load(once, "Edit");
  Chain* chain = w->findObjectOfType<Chain>();
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->linksCount(), 0);
  EXPECT_EQ(chain->object().childCount(), 2) << "only the placeholders stay";
  EXPECT_EQ(chain->A.get(), chain->_tempA.get()) << "the reset set the anchors back to the placeholders";

  // The second reset starts from a chain that is already empty, and must find nothing to write.
  app::AuthorOutcome again = app::authorScene(assets(), p.string(), "", app::resetObject);
  EXPECT_EQ(again.exitStatus, 0) << again.message;
  EXPECT_FALSE(again.changed) << again.message;
  EXPECT_EQ(readAll(p), once) << "a second run changes nothing";
}

TEST_F(ChainLayoutTest, BadRequestsAreClearErrorsAndLeaveTheFileAlone) {
  struct Case {
    std::string text, object, message;
  };
  std::string twice = scene();
  // The last ']' in the scene text closes the objects list, so the insertion adds a second root
  // named Chain that carries a Chain of its own.
  twice.insert(twice.rfind(']'), R"(,{ "name": "Chain", "components": [ { "type": "Chain" } ] })");
  const Case cases[] = {
      {scene(), "Untouched", "no object named 'Untouched' carries a Chain"},
      {scene(), "Nobody", "no object named 'Nobody' carries a Chain"},
      {twice, "Chain", "2 objects named 'Chain' carry a Chain"},
      {scene(R"("@SoundHolder")"), "Chain", "has no sprite to measure"},
      {scene(R"()"), "Chain", "has no parts after the layout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case writes its own text first, so no case sees what an earlier one left.
    fs::path p = file(c.text);
    app::AuthorOutcome out = layout(p, c.object);
    EXPECT_EQ(out.exitStatus, 1);
    EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
    // A successful run indents the file anew, so comparing the whole text also catches a refused
    // request that saved the scene with no other change.
    EXPECT_EQ(readAll(p), c.text) << "untouched";
  }
}

TEST_F(ChainLayoutTest, TheProgramTakesTheFlagWithObjectAndScene) {
  fs::path p = file(scene());
  // Runs the built program with the shared arguments in front. The program's path must come first,
  // because ChildProcess starts args[0]. A child that outlasts the minute yields no status, which
  // exitedWith counts as a failure.
  auto run = [&](std::vector<std::string> args, std::string& output) {
    args.insert(args.begin(), {RICOCHET_PROGRAM, "author", "--assets", assets()});
    ChildProcess child(args, {}, (dir_ / "output.txt").string());
    auto st = child.wait(std::chrono::seconds(60));
    output = child.output();
    return st;
  };
  std::string out;
  ASSERT_TRUE(ChildProcess::exitedWith(run({"--layout-chain", "Chain", p.string()}, out), 0)) << out;
  EXPECT_NE(readAll(p).find("ChainLinkGold"), std::string::npos) << "the parts were written";
  // Here --all stands where the object's name belongs, which is a fault in the command line
  // itself: status 2. The well-formed request for an object that is not there ends with 1.
  EXPECT_TRUE(ChildProcess::exitedWith(run({"--layout-chain", "--all", p.string()}, out), 2))
      << "--layout-chain takes OBJECT SCENE, not --all: " << out;
  EXPECT_TRUE(ChildProcess::exitedWith(run({"--layout-chain", "Nobody", p.string()}, out), 1)) << out;
}

}  // namespace
}  // namespace rc::test
