// Scene loading by name and index, survivors, the asynchronous load, bad files; messages by name.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/SceneLoader.h"
#include "tests/platform/core/Probe.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ValueText.h"

namespace rc::test {
namespace {

// These tests run a whole TestWorld against real files in a temporary folder, so file reading,
// scene switching and error text are checked together. The fixture writes the folder first, builds
// the world on it, and each test then steps frames or loads JSON text and looks at the objects,
// the log and the probes' journal. A scene requested through the engine reports its failure in the
// log and leaves the current scene running, while w.load throws LoadError. The writer tests load
// what was written and compare a second writing with the first.
void write(const std::filesystem::path& p, const std::string& text) {
  // An ofstream creates no folders, so scenes/ and templates/ must exist before the file is
  // opened; folders that are already there are no error.
  std::filesystem::create_directories(p.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the next one is written.
  std::ofstream(p, std::ios::binary) << text;
}

// A small asset folder of its own: three scenes and a template.
struct Scenes : ::testing::Test {
  static std::filesystem::path makeAssets() {
    // The process id keeps test programs that run side by side apart, and the counter keeps the
    // fixtures of one program apart: process 812 would use ricochet-scenes-812-0, then
    // ricochet-scenes-812-1.
    static int n = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("ricochet-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    // The order of the entries is the build index: Launch is 0, Menu 1, Broken 2, Gone 3. No file
    // is written for Gone, which gives the "cannot open file" case.
    write(dir / "project.json", R"({"scenes":[{"name":"Launch","file":"scenes/Launch.json"},
                                            {"name":"Menu","file":"scenes/Menu.json"},
                                            {"name":"Broken","file":"scenes/Broken.json"},
                                            {"name":"Gone","file":"scenes/Gone.json"}]})");
    write(dir / "scenes/Launch.json", R"({"objects":[
        {"name":"Keeper","components":[{"type":"Probe","label":"keeper"}]},
        {"name":"Local","components":[{"type":"Probe","label":"local"}]}]})");
    std::string menu = R"({"objects":[{"name":"MenuRoot","components":[{"type":"Probe","label":"menu"}]})";
    // With MenuRoot this makes 201 objects. Filler199 is the last of them, so finding it shows
    // that a load went through the whole list. The array stays open until the line after the loop
    // closes it.
    for (int i = 0; i < 200; ++i) menu += R"(,{"name":"Filler)" + std::to_string(i) + R"(","position":[1,2,3]})";
    menu += "]}";
    write(dir / "scenes/Menu.json", menu);
    // This is valid JSON with an unregistered component type, so it fails when the objects are
    // built, not when the text is parsed.
    write(dir / "scenes/Broken.json", R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})");
    // The file is called Bullet and the object in it Laser, so a test can tell a lookup by file
    // name from one by object name.
    write(dir / "templates/Bullet.json", R"({"name":"Laser","components":[{"type":"Probe","label":"bullet"}]})");
    return dir;
  }
  static TestWorldOptions opts(const std::filesystem::path& dir) {
    TestWorldOptions o = TestWorldOptions::bare();
    o.assetDir = dir.string();
    return o;
  }
  void SetUp() override {
    // The journal is shared by all worlds in the program, so entries left by an earlier test would
    // otherwise show up in this one.
    journal().clear();
    // Must come before the first load: a scene that uses Probe is refused while the type is
    // unknown to this world.
    registerProbes(w->types());
  }
  // gtest calls TearDown before the fixture's members are destroyed, so the folder goes while the
  // world still exists; destroying the world must not depend on its files.
  void TearDown() override { std::filesystem::remove_all(assets); }
  // Must stay declared above w: members are initialised in declaration order, and opts(assets)
  // reads this path.
  std::filesystem::path assets = makeAssets();
  TestWorld w{opts(assets)};
};

TEST_F(Scenes, ALoadKeepsTheSurvivorsAndRemovesTheRestAtTheEndOfTheFrame) {
  ASSERT_TRUE(w->loadSceneNow("Launch"));
  EXPECT_EQ(w->activeSceneName(), "Launch");
  EXPECT_EQ(w->activeSceneIndex(), 0);
  w->keepAcrossLoads(*w->find("Keeper"));
  std::vector<std::pair<std::string, int>> loaded;
  // Connected after Launch was loaded, so the list expected below holds the Menu load alone.
  w->sceneLoaded.connect([&](const std::string& n, int i) { loaded.emplace_back(n, i); });
  w->loadScene(1);
  EXPECT_NE(w->find("Local"), nullptr) << "the load waits for the end of the frame";
  w.step();
  EXPECT_EQ(w->activeSceneName(), "Menu");
  EXPECT_EQ(w->activeSceneIndex(), 1);
  EXPECT_EQ(w->find("Local"), nullptr);
  EXPECT_NE(w->find("Keeper"), nullptr) << "the survivor lives on";
  EXPECT_NE(w->find("MenuRoot"), nullptr);
  EXPECT_EQ(loaded, (std::vector<std::pair<std::string, int>>{{"Menu", 1}}));
  EXPECT_NEAR(w->clock().timeSinceLevelLoad(), 0, 1e-9);
  // This is a copy of the journal. It shows the swap from the components' side: Local was really
  // torn down, while Keeper lived through it without an onDestroy.
  auto j = journal();
  EXPECT_NE(std::find(j.begin(), j.end(), "local.onDestroy"), j.end());
  EXPECT_EQ(std::find(j.begin(), j.end(), "keeper.onDestroy"), j.end());
}

TEST_F(Scenes, LoadingAMissingOrBrokenSceneIsAClearErrorAndTheCurrentSceneGoesOn) {
  ASSERT_TRUE(w->loadSceneNow("Launch"));
  struct Case {
    // A std::function lets the calls by name and the call by index share one table.
    std::function<void()> load;
    std::string logged;
  };
  std::vector<Case> cases = {
      {[&] { w->loadScene("Nowhere"); }, "no scene named 'Nowhere'"},
      {[&] { w->loadScene(42); }, "no scene with build index 42"},
      {[&] { w->loadScene("Broken"); }, "Broken.json: object 'X': unknown component type 'Nope'"},
      {[&] { w->loadScene("Gone"); }, "Gone.json: cannot open file"},
  };
  for (auto& c : cases) {
    // Cleared for each case, so a matching line can only come from this load.
    w.log().clear();
    c.load();
    // Loads wait for the end of the frame, so without this step the checks that Launch goes on
    // would prove nothing.
    w.step();
    EXPECT_TRUE(w.log().contains(c.logged)) << "expected a log line with: " << c.logged;
    EXPECT_EQ(w->activeSceneName(), "Launch") << "the current scene goes on after: " << c.logged;
    // The name alone could stay while the objects went; finding Local shows that nothing was
    // removed before the new scene proved loadable.
    EXPECT_NE(w->find("Local"), nullptr);
  }
}

TEST_F(Scenes, TheAsynchronousLoadReportsRisingProgressAndCompletes) {
  ASSERT_TRUE(w->loadSceneNow("Launch"));
  auto op = w->loadSceneAsync("Menu");
  ASSERT_TRUE(op);
  std::vector<float> seen{op->progress()};
  // The limit of 600 frames turns a load that never finishes into a failed assertion instead of a
  // hanging test.
  for (int i = 0; i < 600 && !op->isDone(); ++i) {
    w.step();
    seen.push_back(op->progress());
  }
  ASSERT_TRUE(op->isDone()) << "the load completed";
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  // Equal neighbours count as sorted, so frames without progress pass and only a drop fails.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes down";
  EXPECT_EQ(w->activeSceneName(), "Menu");
  EXPECT_NE(w->find("Filler199"), nullptr);

  auto bad = w->loadSceneAsync("Broken");
  for (int i = 0; i < 600 && !bad->isDone(); ++i) w.step();
  EXPECT_TRUE(bad->failed()) << "a failed background load says so";
  EXPECT_EQ(w->activeSceneName(), "Menu");
}

TEST_F(Scenes, TemplatesLoadOnFirstUseAndBadNamesAreRefused) {
  SceneObject* t = w->findTemplate("Bullet");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name(), "Laser");
  EXPECT_EQ(w->findTemplate("Bullet"), t) << "loaded once";
  // "../project" would lead from templates/ to project.json, which does exist, so it has to be
  // refused for its name and not for a missing file. Both kinds of slash are covered.
  for (const char* bad : {"../project", "a/b", "a\\b", ""}) {
    w.log().clear();
    EXPECT_EQ(w->findTemplate(bad), nullptr) << bad;
    EXPECT_TRUE(w.log().contains("not a plain name")) << bad;
  }
}

TEST_F(Scenes, MessagesReachEveryComponentThatRegisteredTheMethod) {
  w.load(R"({"objects":[{"name":"Quon_RewardManager","components":[
      {"type":"Probe","label":"one"},{"type":"Probe","label":"two"}]}]})");
  EXPECT_EQ(w->sendMessage("Quon_RewardManager", "Ping"), 2) << "both components";
  EXPECT_EQ(w->sendMessage("Quon_RewardManager", "Ping", "ignored"), 2) << "a value to a method without one";
  EXPECT_EQ(w->sendMessage("Quon_RewardManager", "Say", "hello"), 2);
  EXPECT_EQ(w->sendMessage("Quon_RewardManager", "Say"), 2) << "no value: empty text";
  auto probes = w->find("Quon_RewardManager")->getComponents<Probe>();
  // Two from the two Ping messages; Say leaves the count alone.
  EXPECT_EQ(probes[0]->pings, 2);
  // The last Say came without a value, so it replaced "hello" with empty text.
  EXPECT_EQ(probes[1]->lastMessage, "");

  struct Case {
    const char* object;
    const char* method;
    const char* logged;
  };
  // onDestroy is a hook that Probe does have and that writes to the journal. Sending it by name
  // must reach nobody, and the empty journal below proves that the hook did not run.
  for (auto c : {Case{"Nobody", "Ping", "no active object named 'Nobody'"},
                 Case{"Quon_RewardManager", "onDestroy", "nothing on 'Quon_RewardManager' receives it"},
                 Case{"Quon_RewardManager", "", "receives it"}}) {
    w.log().clear();
    journal().clear();
    EXPECT_EQ(w->sendMessage(c.object, c.method, "x"), 0);
    // The count is exact: two probes sit on the object, yet the refusal is logged once per message
    // and not once per component.
    EXPECT_EQ(w.log().count(c.logged), 1) << "one log line for " << c.object << "." << c.method;
    EXPECT_TRUE(journal().empty()) << "only registered operations can be invoked by name";
  }
}

// Every problem in a scene file names the file and the object.
TEST_F(Scenes, BadSceneFilesFailWithTheFileAndTheObject) {
  struct Case {
    const char* json;
    const char* says;
  };
  // Items count from zero, so in [1,"x"] the bad one is item 1. The bytes FF FE need an ordinary
  // literal because a raw string does not process escapes, and 1e999 is beyond the range of a
  // double.
  const Case cases[] = {
      {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "object 'A': unknown component type 'Nope'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","colour":1}]}]})", "Probe: unknown field 'colour'"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","value":"7"}]}]})", "Probe.value: expected number"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","value":1.5}]}]})", "expected a whole number"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","target":"#nope"}]}]})",
       "Probe.target: dangling reference '#nope'"},
      {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","numbers":[1,"x"]}]}]}]})",
       "object 'A/B': Probe.numbers: item 1"},
      {R"({"objects":[{"name":"A","position":[1,"y"]}]})", "object 'A': placement"},
      {R"({"objects":[{"name":"A","wings":2}]})", "unknown key 'wings'"},
      {R"({"objects":[{"name":"A","id":"x"},{"name":"B","id":"x"}]})", "duplicate id 'x'"},
      {R"({"objects":[{"template":"Nope"}]})", "no template named 'Nope'"},
      {R"({"objects":[{"components":[]}]})", "needs a \"name\""},
      {R"({"objects":[{"name":"A","layer":40}]})", "layer must lie in 0..31"},
      {R"({"objects":{}})", "needs an \"objects\" array"},
      {R"({"objects":[{"name":"A")", "not valid JSON"},
      {"{\"objects\":[{\"name\":\"\xff\xfe\"}]}", "not valid JSON"},
      {R"({"objects":[{"name":"A","position":[1e999,0]}]})", "not valid JSON"},
  };
  for (const auto& c : cases) {
    try {
      w.load(c.json, "level.json");
      // Reached only when load did not throw; without it a bad file that was accepted would pass
      // unnoticed.
      ADD_FAILURE() << "loaded without error: " << c.json;
    } catch (const LoadError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("level.json"), std::string::npos) << "names the file: " << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << "expected '" << c.says << "' in: " << what;
    }
  }
  // The brackets balance, so the text is well-formed JSON and only its depth of 5000 arrays is
  // unusual.
  std::string deep = std::string(5000, '[') + std::string(5000, ']');
  EXPECT_THROW(w.load(deep, "deep.json"), LoadError) << "deep nesting is refused, not a stack overflow";
}

TEST_F(Scenes, TemplateCopiesInFilesTakeOverridesAndReferencesResolve) {
  // Holder refers to "#b" before the object with that id appears, so references can only be
  // resolved once the later objects are known.
  w.load(R"({"objects":[
      {"name":"Holder","id":"h","components":[{"type":"Probe","label":"holder","target":"#b"}]},
      {"template":"Bullet","id":"b","name":"Shot","position":[3,4],"fields":{"Probe.value":9}}]})");
  SceneObject* shot = w->find("Shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getComponent<Probe>()->value, 9);
  EXPECT_EQ(shot->getComponent<Probe>()->label, "bullet") << "the template's own values stay";
  EXPECT_EQ(w->find("Holder")->getComponent<Probe>()->target.get(), shot);
  EXPECT_EQ(shot->templateName(), "Bullet") << "the copy remembers its template";
}

TEST_F(Scenes, TheWriterKeepsWhatAFileAddedToATemplateCopy) {
  w.load(R"({"objects":[
      {"name":"Holder","components":[{"type":"Probe","target":"#tail"}]},
      {"template":"Bullet","id":"b","name":"Shot","components":[{"type":"Probe","label":"extra"}],
       "children":[{"name":"Tail","id":"tail","components":[{"type":"Probe","value":4}]}]}]})",
         "first");
  auto once = toText(w->loader().writeScene(*w->activeScene()));
  w.load(once, "second");
  SceneObject* shot = w->find("Shot");
  ASSERT_NE(shot, nullptr) << once;
  // The order matters to the checks below: the template's component comes first, the one the file
  // added second.
  auto probes = shot->getComponents<Probe>();
  ASSERT_EQ(probes.size(), 2u) << "the template's component and the added one: " << once;
  EXPECT_EQ(probes[0]->label, "bullet");
  EXPECT_EQ(probes[1]->label, "extra");
  SceneObject* tail = shot->findChild("Tail");
  ASSERT_NE(tail, nullptr) << "the added child is written whole: " << once;
  EXPECT_EQ(tail->getComponent<Probe>()->value, 4);
  EXPECT_EQ(w->find("Holder")->getComponent<Probe>()->target.get(), tail);
  EXPECT_EQ(toText(w->loader().writeScene(*w->activeScene())), once) << "and the second writing is the same";
}

TEST_F(Scenes, TheWriterWritesWhatTheLoaderReadsBack) {
  const char* text = R"({"objects":[
      {"name":"Holder","tag":"Enemy","layer":3,"position":[1,2,0],"rotation":[0,0,30],"scale":[2,2,1],
       "components":[{"type":"Probe","label":"holder","target":"#b","numbers":[4,5],"other":"#h2"}],
       "children":[{"name":"Inner","id":"h2","active":false,"components":[{"type":"Probe","enabled":false}]}]},
      {"template":"Bullet","id":"b","name":"Shot","position":[3,4],"fields":{"Probe.value":9,"Probe.target":"#h2"}}]})";
  w.load(text, "first");
  Value written = w->loader().writeScene(*w->activeScene());
  auto once = toText(written);
  w.load(once, "second");
  // Output is compared with output, not with the input text, whose spacing and key order the
  // writer need not reproduce.
  EXPECT_EQ(toText(w->loader().writeScene(*w->activeScene())), once) << "write → read → write is stable";
  EXPECT_NE(once.find("\"id\":\"h2\""), std::string::npos) << "an authored id is written back as it was: " << once;
  SceneObject* holder = w->find("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->tag(), "Enemy");
  EXPECT_EQ(holder->layer(), 3);
  EXPECT_NEAR(holder->placement().eulerAngles().z, 30, 1e-3);
  auto* p = holder->getComponent<Probe>();
  EXPECT_EQ(p->target.get(), w->find("Shot"));
  EXPECT_EQ(p->numbers, (std::vector<int>{4, 5}));
  // Inner was saved as inactive, so it is looked up with the call that includes inactive objects.
  SceneObject* inner = w->findIncludingInactive("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->activeSelf());
  // target and other are both written as "#h2"-style ids, but other holds a component: the id
  // names the object, and the field gets the Probe on it.
  EXPECT_EQ(p->other.get(), inner->getComponent<Probe>());
  EXPECT_FALSE(inner->getComponent<Probe>()->enabled());
  auto* shot = w->find("Shot")->getComponent<Probe>();
  EXPECT_EQ(shot->value, 9) << "the override survives as an override";
  EXPECT_EQ(shot->target.get(), inner);
  // Holder's own label is "holder", so "bullet" could only have come from the template.
  EXPECT_EQ(once.find("\"label\":\"bullet\""), std::string::npos) << "template values are not repeated: " << once;
}

}  // namespace
}  // namespace rc::test
