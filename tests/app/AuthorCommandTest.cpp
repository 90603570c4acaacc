// `ricochet author --reset`: the editor set-up runs on a scene file and the file is written back in place —
// only the roots the set-up changed are rewritten, references keep working, and a second run changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/AuthorCommand.h"
#include "game/menu/ButtonAction.h"
#include "tests/app/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// A hand-written scene in the project's file style: an ad manager not yet set up (wrong name, moved), a canvas
// whose set-up raises its sorting order, and a root the set-up leaves alone (written with "-7.0" and a field at
// its default value, which the writer would not repeat: its text must survive untouched).
const char* kScene = R"({
 "objects": [
  {
   "name": "GameObject",
   "id": "ads",
   "position": [
    3,
    4.5,
    0
   ],
   "components": [
    {
     "type": "QuonADManager"
    }
   ]
  },
  {
   "name": "Untouched",
   "position": [
    -7.0,
    0
   ],
   "components": [
    {
     "type": "ButtonAction",
     "target": "#ads",
     "method": ""
    }
   ]
  },
  {
   "name": "Loader",
   "components": [
    {
     "type": "Canvas",
     "sortingOrder": 3
    },
    {
     "type": "Quon_CanvasController"
    }
   ]
  }
 ]
}
)";

// Binary mode keeps every byte, so comparisons see line ends as they are on disk. A file that does
// not open gives an empty string, not an error.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test its own small project with the single scene Edit, filled with kScene. The
// process id and test name in the folder's name keep tests that run at the same time apart.
class AuthorCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ricochet-author-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "assets" / "scenes");
    // The build list ties the name "Edit" to the file, so tests can pass authorScene either the
    // level name or the path from scene().
    std::ofstream(dir_ / "assets" / "project.json") << R"({"scenes":[{"name":"Edit","file":"scenes/Edit.json"}]})";
    write(kScene);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is on disk before the command reads it.
  void write(const std::string& text) { std::ofstream(scene()) << text; }
  fs::path scene() const { return dir_ / "assets" / "scenes" / "Edit.json"; }
  std::string assets() const { return (dir_ / "assets").string(); }

  // The file as the game loads it.
  void load(TestWorld& w) { w.load(readAll(scene()), "Edit"); }

  fs::path dir_;
};

TEST_F(AuthorCommandTest, ResetOfOneObjectRewritesOnlyItsRootAndTheFileStillLoads) {
  app::AuthorOutcome r = app::authorScene(assets(), "Edit", "GameObject", app::resetObject);
  ASSERT_EQ(r.exitStatus, 0) << r.message;
  EXPECT_TRUE(r.changed);
  std::string text = readAll(scene());
  EXPECT_NE(text.find("\"name\": \"Quon_ADManager\""), std::string::npos) << text;
  // 4.5 occurs in kScene only in the manager's position, so its absence shows that the position
  // was reset.
  EXPECT_EQ(text.find("4.5"), std::string::npos) << "the set-up put the manager at the origin:\n" << text;
  EXPECT_NE(text.find("   \"position\": [\n    -7.0,\n    0\n   ],"), std::string::npos)
      << "a root the set-up did not touch keeps its authored text:\n"
      << text;
  // Setting up the Loader root as well would have raised this to 32767, as the test that resets
  // everything shows.
  EXPECT_NE(text.find("\"sortingOrder\": 3"), std::string::npos) << "only OBJECT was set up:\n" << text;

  TestWorld w;
  load(w);
  SceneObject* manager = w->find("Quon_ADManager");
  ASSERT_NE(manager, nullptr);
  // The target is written as "#ads", an id and not a name, so it must still resolve after the
  // set-up has renamed the object from GameObject to Quon_ADManager.
  EXPECT_EQ(w->find("Untouched")->getComponent<ButtonAction>()->target.get(), manager)
      << "the authored id of the rewritten root still answers the reference";
}

TEST_F(AuthorCommandTest, InsideOneBigCanvasOnlyTheObjectsTheSetUpChangedAreRewritten) {
  // The whole scene is one root here, so rewriting by root would also rewrite the siblings. Keep
  // stands before Line and After behind it, with -7.0 and 1.0 as the spellings that show whether
  // their text survived on both sides of the replaced part.
  const std::string canvasScene = R"({
 "objects": [
  {
   "name": "Canvas",
   "components": [
    {
     "type": "Canvas"
    }
   ],
   "children": [
    {
     "name": "Keep",
     "position": [
      -7.0,
      0
     ]
    },
    {
     "name": "Line",
     "components": [
      {
       "type": "LayoutRect"
      },
      {
       "type": "EmailManager"
      }
     ],
     "children": [
      {
       "name": "Text",
       "components": [
        {
         "type": "Text",
         "text": "",
         "bold": false
        }
       ]
      }
     ]
    },
    {
     "name": "After",
     "scale": 1.0
    }
   ]
  }
 ]
}
)";
  write(canvasScene);
  app::AuthorOutcome r = app::authorScene(assets(), "Edit", "Line", app::resetObject);
  ASSERT_EQ(r.exitStatus, 0) << r.message;
  std::string text = readAll(scene());
  EXPECT_NE(text.find("    {\n     \"name\": \"Keep\",\n     \"position\": [\n      -7.0,\n      0\n     ]\n    },"),
            std::string::npos)
      << "a sibling keeps its authored text:\n"
      << text;
  EXPECT_NE(text.find("\"scale\": 1.0"), std::string::npos) << "so does the one after it:\n" << text;
  EXPECT_NE(text.find("\"name\": \"Quon_EmailManager\""), std::string::npos) << text;
  EXPECT_NE(text.find("客服邮箱：1234567890"), std::string::npos) << "the line's text child was styled:\n" << text;
  EXPECT_EQ(text.find("\"bold\": false"), std::string::npos) << "and written in the writer's form:\n" << text;
  EXPECT_NE(text.find("   \"components\": [\n    {\n     \"type\": \"Canvas\"\n    }\n   ],"), std::string::npos)
      << "the canvas itself is untouched:\n"
      << text;
  // The first run renamed Line, so the second has to ask for the object by its new name.
  app::AuthorOutcome again = app::authorScene(assets(), "Edit", "Quon_EmailManager", app::resetObject);
  EXPECT_FALSE(again.changed) << again.message;
  EXPECT_EQ(readAll(scene()), text);
}

TEST_F(AuthorCommandTest, ResetAllSetsUpEveryObjectAndASecondRunChangesNothing) {
  // An empty object name means every object. The scene is given by path here and by level name in
  // the loop below, so both forms are covered.
  app::AuthorOutcome r = app::authorScene(assets(), scene().string(), "", app::resetObject);
  ASSERT_EQ(r.exitStatus, 0) << r.message;
  std::string once = readAll(scene());
  EXPECT_NE(once.find("\"sortingOrder\": 32767"), std::string::npos) << once;
  EXPECT_NE(once.find("\"name\": \"Quon_Canvas\""), std::string::npos) << once;
  EXPECT_EQ(once.back(), '\n') << "the file ends with a line feed like the others";

  // The repeat covers the whole scene and then single objects, by the names the first run gave
  // them. Comparing the full text also catches a rewrite that changes only the layout.
  for (const char* object : {"", "Quon_ADManager", "Quon_Canvas"}) {
    app::AuthorOutcome again = app::authorScene(assets(), "Edit", object, app::resetObject);
    EXPECT_EQ(again.exitStatus, 0) << again.message;
    EXPECT_FALSE(again.changed) << "object '" << object << "': " << again.message;
    EXPECT_EQ(readAll(scene()), once) << "a second run changes nothing (object '" << object << "')";
  }
}

TEST_F(AuthorCommandTest, BadArgumentsAndBadFilesChangeNothing) {
  struct Case {
    const char* scene;
    const char* object;
    const char* says;
    int status;
  };
  // A bare word is looked up as a level name, and an unknown one ends with status 2.
  // "no/such/scene.json" is taken as a path, and failing to read it gives 1, as does an object the
  // scene does not have.
  const Case cases[] = {
      {"Edit", "Nope", "no object named 'Nope'", 1},
      {"NoSuchScene", "GameObject", "no level named 'NoSuchScene'", 2},
      {"no/such/scene.json", "GameObject", "cannot read the scene file 'no/such/scene.json'", 1},
  };
  for (const Case& c : cases) {
    app::AuthorOutcome r = app::authorScene(assets(), c.scene, c.object, app::resetObject);
    EXPECT_EQ(r.exitStatus, c.status) << c.object;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
    EXPECT_EQ(readAll(scene()), kScene) << "nothing written for " << c.object;
  }

  // A name shared by two objects is refused with their count; the command does not pick the first
  // match.
  write(R"({"objects":[{"name":"Text"},{"name":"Text"}]})");
  app::AuthorOutcome twice = app::authorScene(assets(), "Edit", "Text", app::resetObject);
  EXPECT_EQ(twice.exitStatus, 1);
  EXPECT_NE(twice.message.find("2 objects are named 'Text'"), std::string::npos) << twice.message;

  // The unregistered component type makes the command fail before it writes, so the file keeps the
  // entry exactly as it was authored.
  const std::string broken = R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"}]}]})";
  write(broken);
  app::AuthorOutcome bad = app::authorScene(assets(), "Edit", "A", app::resetObject);
  EXPECT_EQ(bad.exitStatus, 1);
  EXPECT_NE(bad.message.find("NoSuchType"), std::string::npos) << bad.message;
  EXPECT_EQ(readAll(scene()), broken);
}

TEST_F(AuthorCommandTest, AFullDiskLeavesTheSceneAsItWas) {
  // Declared outside the block so that the result outlives the limit, which ends with its scope
  // before the checks run.
  app::AuthorOutcome r;
  {
    FileSizeLimit disk(200);  // the disk fills up 200 bytes into the rewritten scene
    r = app::authorScene(assets(), "Edit", "GameObject", app::resetObject);
  }
  EXPECT_EQ(r.exitStatus, 1);
  EXPECT_NE(r.message.find("cannot write '" + scene().string() + "'"), std::string::npos) << r.message;
  // kScene is longer than 200 bytes, so writing straight over the file would have left it cut
  // short.
  EXPECT_EQ(readAll(scene()), kScene) << "the scene file is untouched";
  // The folder held only Edit.json before the run, so a count of 1 means that nothing was added,
  // not even a partly written file.
  EXPECT_EQ(std::distance(fs::directory_iterator(scene().parent_path()), fs::directory_iterator()), 1)
      << "no temporary file left beside it";
}

TEST_F(AuthorCommandTest, TheProgramTakesObjectAndSceneOrAllAndScene) {
  // Runs the built program as a child process, so its argument parsing and exit status are tested
  // too, which direct calls to authorScene skip. The arguments are taken by value because the
  // common prefix is inserted before the caller's own.
  auto run = [&](std::vector<std::string> args, std::string& output) {
    // -v: the set-up's own log lines are part of what this test reads.
    args.insert(args.begin(), {RICOCHET_PROGRAM, "-v", "author", "--assets", assets()});
    ChildProcess p(args, {}, (dir_ / "output.txt").string());
    auto st = p.wait(std::chrono::seconds(60));
    output = p.output();
    return st;
  };
  std::string out;
  // Both incomplete command lines end with status 2, and the check after them shows that neither
  // reached the scene file.
  EXPECT_TRUE(ChildProcess::exitedWith(run({"--reset", "GameObject"}, out), 2)) << "OBJECT without SCENE: " << out;
  EXPECT_TRUE(ChildProcess::exitedWith(run({"GameObject", "Edit"}, out), 2)) << "no operation: " << out;
  EXPECT_EQ(readAll(scene()), kScene);
  ASSERT_TRUE(ChildProcess::exitedWith(run({"--reset", "--all", "Edit"}, out), 0)) << out;
  EXPECT_NE(out.find("广告管理器已就绪"), std::string::npos) << "the set-up's own log line shows: " << out;
  std::string once = readAll(scene());
  EXPECT_NE(once.find("Quon_ADManager"), std::string::npos);
  // Now one object by its new name and the scene by path: finding nothing to change still counts
  // as success, with status 0.
  ASSERT_TRUE(ChildProcess::exitedWith(run({"--reset", "Quon_ADManager", scene().string()}, out), 0)) << out;
  EXPECT_NE(out.find("nothing to change"), std::string::npos) << out;
  EXPECT_EQ(readAll(scene()), once);
}

}  // namespace
}  // namespace rc::test
