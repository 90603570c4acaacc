// The service elements: each query sent on every enable with its object name, callback and test value; the
// host's "-1" hiding the element with "隐藏<name>"; "12345" shown in the e-mail line with the project's domain;
// other answers keeping the buttons; presses sending the button's method once per press; the failure lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/host/HostService.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "publisher/panels/EmailManager.h"
#include "tests/publisher/panels/PanelFixture.h"

namespace {

using V = std::vector<std::string>;

// As a menu holds them, before their editor set-up: any names, any labels.
const char* kMenu = R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
  {"name":"Email","components":[{"type":"LayoutRect"},{"type":"EmailManager"}],
   "children":[{"name":"Line","components":[{"type":"LayoutRect"},{"type":"Text","text":"?"}]}]},
  {"name":"More","components":[{"type":"LayoutRect","anchoredPosition":[-200,0],"sizeDelta":[200,80]},
      {"type":"Image"},{"type":"Button"},{"type":"MoreGameManager"}],
   "children":[{"name":"Label","components":[{"type":"LayoutRect"},{"type":"Text","text":"More"}]}]},
  {"name":"Privacy","components":[{"type":"LayoutRect","anchoredPosition":[200,0],"sizeDelta":[200,80]},
      {"type":"Image"},{"type":"Button"},{"type":"PolicyManager"}],
   "children":[{"name":"Label","components":[{"type":"LayoutRect"},{"type":"Text","text":"Privacy"}]}]}]}]})";

// The constructor argument describes the host: by default it offers every method, and a derived
// fixture can pass a host that offers none. Each test calls load() itself, so it can decide when
// the queries go out.
struct Services : ::testing::Test {
  explicit Services(const std::string& host = R"({"methods":"all","services":{}})") : f(host) {}
  void load() {
    f.world.load(rc::test::authoredScene(kMenu));
    f.world.step();
  }
  // Looks among inactive objects too, because the tests go on examining elements after the host's
  // answer has hidden them.
  rc::SceneObject* findAny(const char* name) { return f.world->findIncludingInactive(name); }
  std::string emailLine() { return findAny("Quon_EmailManager")->getComponent<EmailManager>()->EmailNum->text; }
  // Plays the host's side: it posts the message and then steps one frame, since an answer takes
  // effect when the inbox is worked through. The object name must be the one given by the set-up,
  // not the one in kMenu.
  void answer(const char* object, const char* method, const char* value) {
    f.world->service<rc::HostService>()->inbox().post(object, method, value);
    f.world.step();
  }
  std::vector<rc::HostCall> calls(const char* method) { return f.host->callsOf(method); }
  rc::test::AdFixture f;
};

// kMenu uses the names Email, More and Privacy with labels of its own, so each name and label
// found here was put there by the set-up. The children keep their names, which is why "Label" and
// "Line" can still be looked up.
TEST_F(Services, TheEditorSetUpNamesLabelsAndStylesEachElement) {
  load();
  ASSERT_NE(findAny("Quon_EmailManager"), nullptr);
  ASSERT_NE(findAny("Quon_MoreGameManager"), nullptr);
  ASSERT_NE(findAny("Quon_PolicyManager"), nullptr);
  EXPECT_EQ(findAny("Quon_MoreGameManager")->findChild("Label")->getComponent<rc::Text>()->text, "更多精彩");
  EXPECT_EQ(findAny("Quon_PolicyManager")->findChild("Label")->getComponent<rc::Text>()->text, "隐私政策");
  rc::SceneObject* line = findAny("Quon_EmailManager")->findChild("Line");
  auto* text = line->getComponent<rc::Text>();
  EXPECT_EQ(text->text, "客服邮箱：1234567890@qq.com") << "the test value and the project's domain";
  EXPECT_EQ(text->fontSize, 20);
  EXPECT_TRUE(text->bold);
  EXPECT_EQ(text->alignment, rc::TextAlign::UpperLeft);
  EXPECT_EQ(text->horizontalOverflow, rc::Text::HorizontalOverflow::Overflow);
  EXPECT_EQ(text->verticalOverflow, rc::Text::VerticalOverflow::Overflow);
  auto* outline = line->getComponent<rc::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->effectColor.r, 1);
  EXPECT_EQ(outline->effectDistance.x, 2);
  auto* rect = findAny("Quon_EmailManager")->getComponent<rc::LayoutRect>();
  // y grows upwards, so the top edge of a rectangle is y + h. The line's top edge has to lie 5
  // below the canvas's top edge, and its left edge 5 to the right of the canvas's.
  rc::Rect canvas = rc::LayoutRect::canvasRectOf(*findAny("Canvas")), r = rect->canvasRect();
  EXPECT_FLOAT_EQ(r.x, canvas.x + 5) << "pinned 5 in from the left";
  EXPECT_FLOAT_EQ(r.y + r.h, canvas.y + canvas.h - 5) << "and from the top";
  EXPECT_FLOAT_EQ(r.w, 0);
  for (const char* ready :
       {"邮箱检测器已就绪", "邮箱管理器名字已重置", "更多精彩检测器已就绪", "更多精彩管理器名字已重置",
        "更多精彩按钮文案已重置为“更多精彩”", "隐私政策检测器已就绪", "隐私政策按钮文案已重置为“隐私政策”"})
    EXPECT_TRUE(f.world.log().contains(ready)) << ready << " (logged by the editor set-up)";
}

TEST_F(Services, EachElementAsksTheHostWithItsNameCallbackAndTestValueOnEveryEnable) {
  load();
  struct Expect {
    const char* method;
    V args;
  };
  // The arguments go out as object name, callback method and test value. The first two are the
  // address the host answers to, so they must match what answer() posts in the other tests.
  for (const Expect& e : {Expect{"SetEmail", {"Quon_EmailManager", "setEmail", "1234567890"}},
                          Expect{"SetMoreGame", {"Quon_MoreGameManager", "setMoreGame", "1"}},
                          Expect{"SetPolicy", {"Quon_PolicyManager", "setPolicy", "1"}}}) {
    auto c = calls(e.method);
    // Fatal on purpose, since the next line reads c[0]. Exactly one call also shows that loading
    // the scene does not ask twice.
    ASSERT_EQ(c.size(), 1u) << e.method;
    EXPECT_EQ(c[0].args, e.args) << e.method;
  }
  rc::SceneObject* menu = findAny("Canvas");
  // Only the parent is switched off and on. That enables each element again without touching its
  // own flag, so every count goes from 1 to 2.
  menu->setActive(false);
  menu->setActive(true);
  EXPECT_EQ(calls("SetEmail").size(), 2u) << "opening the menu again asks again";
  EXPECT_EQ(calls("SetMoreGame").size(), 2u);
  EXPECT_EQ(calls("SetPolicy").size(), 2u);
  EXPECT_FALSE(findAny("Quon_EmailManager")->getComponent<rc::Button>()) << "the line has no button to press";
}

TEST_F(Services, MinusOneHidesEachElementAndShowingItAgainAsksAgain) {
  load();
  answer("Quon_EmailManager", "setEmail", "-1");
  answer("Quon_MoreGameManager", "setMoreGame", "-1");
  answer("Quon_PolicyManager", "setPolicy", "-1");
  for (const char* name : {"Quon_EmailManager", "Quon_MoreGameManager", "Quon_PolicyManager"}) {
    // activeSelf is the element's own flag, so the answer hid the element itself and not a parent.
    // Closing and opening the menu would therefore not bring it back.
    EXPECT_FALSE(findAny(name)->activeSelf()) << name;
    EXPECT_TRUE(f.world.log().contains(std::string("隐藏") + name)) << name;
  }
  // Showing the element by hand counts as an enable like any other: the earlier "-1" does not stop
  // it from asking the host a second time.
  findAny("Quon_MoreGameManager")->setActive(true);
  EXPECT_EQ(calls("SetMoreGame").size(), 2u) << "re-shown, it queries again";
}

TEST_F(Services, TheEmailAnswerIsTheNumberShownAndOtherAnswersKeepTheButtons) {
  load();
  answer("Quon_EmailManager", "setEmail", "12345");
  // The host sends the bare number; the prefix and the domain are added on this side.
  EXPECT_EQ(emailLine(), "客服邮箱：12345@qq.com");
  // Only "-1" hides a button. Zero and an empty answer are tried because they could easily be
  // mistaken for a refusal.
  for (const char* value : {"0", "", "1"}) {
    answer("Quon_MoreGameManager", "setMoreGame", value);
    answer("Quon_PolicyManager", "setPolicy", value);
    EXPECT_TRUE(findAny("Quon_MoreGameManager")->activeSelf()) << "answer '" << value << "' keeps it";
    EXPECT_TRUE(findAny("Quon_PolicyManager")->activeSelf()) << "answer '" << value << "' keeps it";
  }
}

TEST_F(Services, APressSendsTheButtonsMethodOncePerPressAndTheLineSendsNothing) {
  load();
  // Drops the three queries sent during load(), so the total at the end counts presses only: 2 + 1
  // + 0 = 3.
  f.host->clearCalls();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(rc::test::tapObject(f.world, findAny("Quon_MoreGameManager")));
  ASSERT_TRUE(rc::test::tapObject(f.world, findAny("Quon_PolicyManager")));
  // The tap is reported as done although the line has no button, so the proof that nothing was
  // sent is the total below.
  ASSERT_TRUE(rc::test::tapObject(f.world, findAny("Line")));
  EXPECT_EQ(calls("MoreGame").size(), 2u);
  EXPECT_EQ(calls("Policy").size(), 1u);
  for (const auto& c : f.host->calls()) EXPECT_TRUE(c.args.empty()) << c.method << " goes without arguments";
  EXPECT_EQ(f.host->calls().size(), 3u) << "the e-mail line sends nothing";
}

// Same menu and helpers, but the host offers no methods, so each query and each press takes the
// failure path.
struct ServicesWithoutHostMethods : Services {
  ServicesWithoutHostMethods() : Services(R"({"methods":[]})") {}
};

TEST_F(ServicesWithoutHostMethods, FailedCallsAreLoggedInTheirOwnWordsAndTheElementsKeepTheirState) {
  load();
  auto& log = f.world.log();
  // Each failure line spells out the method with its parameters, and the presses below, which take
  // none, log empty brackets. The wording is matched exactly, so changing a message means changing
  // it here too.
  EXPECT_TRUE(log.contains("接口：SetEmail(String GameObjectName,String Method,String CallbackValue)没有实现"));
  EXPECT_TRUE(log.contains("接口：SetMoreGame(String GameObjectName,String Method,String CallbackValue)没有实现"));
  EXPECT_TRUE(log.contains("接口：SetPolicy(String GameObjectName,String Method,String CallbackValue)没有实现"));
  ASSERT_TRUE(rc::test::tapObject(f.world, findAny("Quon_MoreGameManager")));
  ASSERT_TRUE(rc::test::tapObject(f.world, findAny("Quon_PolicyManager")));
  EXPECT_TRUE(log.contains("接口：MoreGame()没有实现"));
  EXPECT_TRUE(log.contains("接口：Policy()没有实现"));
  // No answer can arrive from this host, so the text written by the set-up stays, and a failed
  // query is not treated like "-1".
  EXPECT_EQ(emailLine(), "客服邮箱：1234567890@qq.com") << "the line keeps the test value";
  EXPECT_TRUE(findAny("Quon_MoreGameManager")->activeSelf());
  EXPECT_TRUE(findAny("Quon_PolicyManager")->activeSelf());
}

TEST(EmailDomain, ComesFromTheProjectSettingAndAMissingOneIsAClearError) {
  rc::test::AdFixture f;
  EXPECT_EQ(EmailManager::emailSuffix(), "@" + f.world->project().setting("emailDomain"));
  EXPECT_EQ(EmailManager::emailSuffix(), "@qq.com") << "the shipped setting";
  // Replaces all settings with an empty value, so the domain is missing. The suffix must then be
  // empty altogether, not a lone "@", and the log has to name the missing setting.
  f.world->project().settings = rc::Value();
  EXPECT_EQ(EmailManager::emailSuffix(), "");
  EXPECT_TRUE(f.world.log().contains("emailDomain")) << "the error names the setting";
}

}  // namespace
