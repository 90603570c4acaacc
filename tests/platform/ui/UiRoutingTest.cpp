// Pointer and submit routing through the real frame: which widget receives down/up/click/drag, across canvases
// and inside one, and how buttons, toggles and sliders answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Feeds pointer and key input into a world with overlapping widgets and checks which object hears
// which hook, in what order. Recorder components append "<object>.<hook>" to one journal shared by
// the whole process, and tests empty it with take() between steps, so an expectation covers only
// what happened since the last one. Input is injected through the test world and takes effect when
// a frame is stepped. Signals of buttons, toggles and sliders are counted separately through
// connected lambdas, because a widget can click without a Recorder hearing it.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes every pointer hook it receives as "<object>.<hook>".
class Recorder : public Component {
public:
  void onPointerDown(const PointerEvent& e) override { note("down", e); }
  void onPointerUp(const PointerEvent& e) override { note("up", e); }
  void onPointerClick(const PointerEvent& e) override { note("click", e); }
  void onDrag(const PointerEvent& e) override { note("drag", e); }
  // Carries no pointer event, so `last` keeps the one from the latest pointer hook.
  void onSubmit() override { journal().push_back(name() + ".submit"); }
  PointerEvent last;

private:
  void note(const char* what, const PointerEvent& e) {
    // Stores a copy, so tests can inspect the event after its delivery is over.
    last = e;
    journal().push_back(name() + "." + what);
  }
};

// On pointer down adds components to its own object (growing the list being delivered to) and, when asked,
// hides it; on click destroys it.
class Meddler : public Component {
public:
  bool hideOnDown = false;
  void onPointerDown(const PointerEvent&) override {
    // Eight additions make it likely that the object's component storage has to grow in the middle
    // of the delivery, which would expose a loop that walks the live list.
    for (int i = 0; i < 8; ++i) object().addComponent<Recorder>();
    if (hideOnDown) object().setActive(false);
  }
  // The object must outlast this call: components later in the list still expect their click, and
  // the removal is only looked for once the frame is over.
  void onPointerClick(const PointerEvent&) override { engine().destroy(object()); }
};

using V = std::vector<std::string>;

// 1280 × 720 screen, no scaler: canvas units are pixels. A widget at anchoredPosition (x, y) with the default
// centre anchors has its centre at (640 + x, 360 + y).
constexpr const char* kScene = R"({"objects":[
  {"name":"Front","components":[{"type":"Canvas","sortingOrder":5}],"children":[
    {"name":"FrontButton","components":[
      {"type":"LayoutRect","anchoredPosition":[0,200],"sizeDelta":[200,100]},
      {"type":"Image"},{"type":"Button"},{"type":"Recorder"}]}]},
  {"name":"Back","components":[{"type":"Canvas","sortingOrder":0}],"children":[
    {"name":"BackButton","components":[
      {"type":"LayoutRect","anchoredPosition":[0,200],"sizeDelta":[200,100]},
      {"type":"Image"},{"type":"Button"},{"type":"Recorder"}]},
    {"name":"Low","components":[
      {"type":"LayoutRect","sizeDelta":[200,100]},{"type":"Image"},{"type":"Button"},{"type":"Recorder"}]},
    {"name":"High","components":[
      {"type":"LayoutRect","sizeDelta":[200,100]},{"type":"Image"},{"type":"Button"},{"type":"Recorder"}],
     "children":[{"name":"Label","components":[
      {"type":"LayoutRect","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
      {"type":"Text","text":"OK"},{"type":"Recorder"}]}]},
    {"name":"BelowOff","components":[
      {"type":"LayoutRect","anchoredPosition":[-400,0],"sizeDelta":[200,100]},
      {"type":"Image"},{"type":"Button"},{"type":"Recorder"}]},
    {"name":"Off","components":[
      {"type":"LayoutRect","anchoredPosition":[-400,0],"sizeDelta":[200,100]},
      {"type":"Image"},{"type":"Button","interactable":false},{"type":"Recorder"}]},
    {"name":"Switch","components":[
      {"type":"LayoutRect","anchoredPosition":[400,0],"sizeDelta":[100,100]},
      {"type":"Image"},{"type":"Toggle","isOn":false,"graphic":"#check"},{"type":"Recorder"}],
     "children":[{"name":"Check","id":"check","components":[{"type":"LayoutRect"},{"type":"Image"}]}]},
    {"name":"Pad","components":[
      {"type":"LayoutRect","anchoredPosition":[-400,-200],"sizeDelta":[100,100]},{"type":"Image"},{"type":"Recorder"}]},
    {"name":"Volume","components":[
      {"type":"LayoutRect","anchoredPosition":[0,-200],"sizeDelta":[400,40]},
      {"type":"Image"},{"type":"Slider","minValue":0,"maxValue":10,"value":6,"wholeNumbers":true,
       "fillRect":"#fill"},{"type":"Recorder"}],
     "children":[{"name":"Fill","id":"fill","components":[{"type":"LayoutRect"},{"type":"Image"}]}]}]}]})";

struct Routing : ::testing::Test {
  void SetUp() override {
    // The journal is static and still holds what an earlier test left. It is cleared again after
    // the first frame so that nothing from start-up reaches a test.
    journal().clear();
    // The scene refers to Recorder by its type name, so the type has to be registered before the
    // scene is loaded.
    w->types().component<Recorder>("Recorder");
    w->types().component<Meddler>("Meddler");
    ui = &w->addService(std::make_unique<UiSystem>(w.engine()));
    w.load(kScene);
    w.step();
    journal().clear();
  }
  template <class T>
  T& widget(const char* object) {
    SceneObject* o = w->find(object);
    EXPECT_NE(o, nullptr) << object << " exists";
    T* t = o ? o->getComponent<T>() : nullptr;
    EXPECT_NE(t, nullptr) << object << " carries the widget";
    return *t;
  }
  // Hands over the entries since the last call and empties the journal; calling it without using
  // the result simply discards them.
  std::vector<std::string> take() {
    auto out = journal();
    journal().clear();
    return out;
  }

  TestWorld w{TestWorldOptions::bare()};
  UiSystem* ui = nullptr;
};

// Low and High share the rectangle (540, 310)..(740, 410), and High is the later sibling. The
// click count runs through the whole test: one for the slow press, one for the tap on the label,
// one for the short click and one with the recorder off, which makes 4.
TEST_F(Routing, TheTopmostInteractableWidgetGetsDownUpAndClick) {
  int clicks = 0, lowClicks = 0;
  widget<Button>("High").onClick.connect(this, [&] { ++clicks; });
  widget<Button>("Low").onClick.connect(this, [&] { ++lowClicks; });
  w.pointerDown({640, 360});
  w.step();
  EXPECT_EQ(take(), V{"High.down"}) << "the later sibling lies on top and takes the press";
  EXPECT_EQ(ui->pressed(), w->find("High")) << "the press is remembered";
  // The pointer has moved 10 px each way but is still inside High, so the release counts as a
  // click. The movement arrives together with the release and produces no drag.
  w.pointerUp({650, 370});
  w.step();
  EXPECT_EQ(take(), (V{"High.up", "High.click"})) << "up, then click while still over the same widget";
  EXPECT_EQ(clicks, 1) << "the button's click signal fired once";
  EXPECT_EQ(lowClicks, 0) << "the covered button got nothing";

  // The label inside the button catches the ray; the event still goes to the button's object, not the label.
  w.tap({560, 320});
  EXPECT_EQ(take(), (V{"High.down", "High.up", "High.click"})) << "a child graphic routes to its widget";
  EXPECT_EQ(clicks, 2) << "second click";

  // Down and up within one frame interval still make a full click.
  w.pointerDown({640, 360});
  w.pointerUp({640, 360});
  w.step();
  EXPECT_EQ(take(), (V{"High.down", "High.up", "High.click"})) << "a click shorter than a frame";

  // A disabled component of the target is skipped; the others still hear the hooks.
  widget<Recorder>("High").setEnabled(false);
  w.tap({640, 360});
  EXPECT_TRUE(take().empty()) << "a disabled component receives no pointer hooks";
  EXPECT_EQ(clicks, 4) << "while the button beside it still clicks";
}

// Off lies exactly over BelowOff, centred at (640 - 400, 360) = (240, 360). Both buttons raise the
// same counter, so a press leaking through to the lower one would be noticed too.
TEST_F(Routing, ANonInteractableWidgetReceivesNothingAndShieldsWhatIsBeneath) {
  int clicks = 0;
  widget<Button>("Off").onClick.connect(this, [&] { ++clicks; });
  widget<Button>("BelowOff").onClick.connect(this, [&] { ++clicks; });
  w.tap({240, 360});
  EXPECT_TRUE(take().empty()) << "no down, up or click for any component of a non-interactable widget";
  EXPECT_EQ(clicks, 0) << "no click signal either, on it or beneath it";
  EXPECT_EQ(ui->targetAt({240, 360}), nullptr) << "nothing takes a press there";

  widget<Button>("Off").setInteractable(true);
  w.tap({240, 360});
  EXPECT_EQ(take(), (V{"Off.down", "Off.up", "Off.click"})) << "made interactable, it takes the pointer";
  // The interactable flag is still true here; disabling the component is enough on its own. The
  // empty journal also shows that BelowOff remains shielded.
  widget<Button>("Off").setEnabled(false);
  w.tap({240, 360});
  EXPECT_TRUE(take().empty()) << "a switched-off button component is not interactable either";
}

// FrontButton and BackButton have the same rectangle around (640, 560), so only the canvases'
// order and active state decide between them.
TEST_F(Routing, TheCanvasWithTheHigherSortingOrderWins) {
  w.tap({640, 560});
  EXPECT_EQ(take(), (V{"FrontButton.down", "FrontButton.up", "FrontButton.click"}))
      << "sorting order 5 lies over 0, although it comes first in the scene";
  widget<Canvas>("Back").sortingOrder = 10;
  w.tap({640, 560});
  EXPECT_EQ(take(), (V{"BackButton.down", "BackButton.up", "BackButton.click"})) << "raising the other canvas";
  w->find("Back")->setActive(false);
  w.tap({640, 560});
  EXPECT_EQ(take(), (V{"FrontButton.down", "FrontButton.up", "FrontButton.click"})) << "an inactive canvas hides";
}

TEST_F(Routing, ReleasingAwayFromThePressedWidgetIsNoClick) {
  w.pointerDown({640, 360});
  w.step();
  // The point (700, 560) lies on FrontButton, so the release happens over another widget that
  // could have taken the click. Its recorder stays silent as well.
  w.pointerMove({700, 560});
  w.step();
  w.pointerUp({700, 560});
  w.step();
  EXPECT_EQ(take(), (V{"High.down", "High.drag", "High.up"}))
      << "drag and up go to the pressed widget; no click over another one";
  EXPECT_EQ(widget<Recorder>("High").last.pressPosition, Vec2(640, 360)) << "the event keeps where it began";
  w.tap({20, 20});
  EXPECT_TRUE(take().empty()) << "empty screen: nobody hears anything";
}

// Pad has an Image and a Recorder but no button, toggle or slider, so there is no widget to route
// to and the graphic's own object is the target.
TEST_F(Routing, AGraphicWithoutAWidgetHearsThePointerItselfAsADragPad) {
  w.pointerDown({240, 160});
  w.step();
  w.pointerMove({260, 150});
  w.step();
  // The delta is current minus previous position: (260 - 240, 150 - 160) = (20, -10).
  EXPECT_EQ(widget<Recorder>("Pad").last.delta, Vec2(20, -10)) << "the drag reports the movement since last time";
  // This point is also inside FrontButton, which must hear neither the drag nor the release.
  w.pointerMove({600, 600});  // far outside the pad: the drag stays with the press
  w.step();
  w.pointerUp({600, 600});
  w.step();
  EXPECT_EQ(take(), (V{"Pad.down", "Pad.drag", "Pad.drag", "Pad.up"})) << "down, drags and up, no click away from it";
  EXPECT_EQ(widget<Recorder>("Pad").last.delta, Vec2(0, 0)) << "no movement between the last drag and the up";
}

TEST_F(Routing, ToggleReportsOnAndOffAndItsCheckMarkFollows) {
  Toggle& t = widget<Toggle>("Switch");
  std::vector<bool> values;
  // Connected after the scene was loaded, so the authored value is not among the reports.
  t.onValueChanged.connect(this, [&](bool on) { values.push_back(on); });
  Component* check = w->find("Check")->getComponent<Image>();
  EXPECT_FALSE(check->enabled()) << "authored off: no check mark";
  w.tap({1040, 360});
  w.tap({1040, 360});
  EXPECT_EQ(values, (std::vector<bool>{true, false})) << "each click flips and reports, on and off";
  EXPECT_FALSE(t.isOn()) << "back off";
  t.setIsOn(false);
  EXPECT_EQ(values.size(), 2u) << "setting the value it already has reports nothing";
  t.setIsOn(true);
  // No frame is stepped after setIsOn, so the check mark has to change within the call itself.
  EXPECT_TRUE(check->enabled()) << "the check mark shows while on";
  EXPECT_EQ(values.back(), true) << "setting by code reports too";
}

// The slider is 400 px wide and starts at x = 440. Pressing at 464 gives 24 / 400 × 10 = 0.6,
// rounded to 1; dragging to 738 gives 298 / 400 × 10 = 7.45, rounded to 7; 2000 is far past the
// end and is held at 10.
TEST_F(Routing, SliderFollowsPressAndDragInWholeNumbersAndRespectsInteractable) {
  Slider& s = widget<Slider>("Volume");  // 440..840 across, 140..180 up
  std::vector<float> values;
  s.onValueChanged.connect(this, [&](float v) { values.push_back(v); });
  EXPECT_EQ(s.value(), 6) << "authored value";
  w.pointerDown({464, 160});  // 6% along
  w.step();
  EXPECT_EQ(s.value(), 1) << "pressing sets the value under the pointer, rounded to a whole number";
  w.pointerMove({738, 160});  // 74.5% along
  w.step();
  EXPECT_EQ(s.value(), 7) << "dragging moves it";
  w.pointerMove({2000, 160});
  w.step();
  EXPECT_EQ(s.value(), 10) << "dragging past the end stops at the maximum";
  w.pointerUp({2000, 160});
  w.step();
  // The release at the same spot leaves the value at 10 and so adds no fourth report.
  EXPECT_EQ(values, (std::vector<float>{1, 7, 10})) << "every change reported once";
  EXPECT_NEAR(w->find("Fill")->getComponent<LayoutRect>()->anchorMax.x, 1.0f, 1e-6f) << "the fill follows";

  // The value is 10 at this point, so the new maximum forces a change, which is reported without
  // waiting for a frame.
  s.setMaxValue(4);
  EXPECT_EQ(s.value(), 4) << "a lower maximum clamps the value";
  EXPECT_EQ(values.back(), 4) << "and reports it";
  s.setInteractable(false);
  // On the new range this spot would give 0.06 × 4 = 0.24, rounded to 0, so a slider that still
  // reacted could not stay at 4.
  w.tap({464, 160});
  EXPECT_EQ(s.value(), 4) << "a non-interactable slider cannot be dragged";
}

// The tap makes the first click and also selects High; its journal entries are thrown away so that
// only the key's effect is left.
TEST_F(Routing, EnterSubmitsTheSelectedWidget) {
  int clicks = 0;
  widget<Button>("High").onClick.connect(this, [&] { ++clicks; });
  w.tap({640, 360});
  take();
  w->input().keyDown("Return");
  w.step();
  w->input().keyUp("Return");
  w.step();
  // The submit does not pass through the pointer hooks: the button's signal fires, yet no
  // "High.click" is written. Releasing the key adds nothing either.
  EXPECT_EQ(take(), V{"High.submit"}) << "the last pressed widget is selected and hears the submit";
  EXPECT_EQ(clicks, 2) << "submitting a button clicks it";

  w.tap({20, 20});
  w->input().keyDown("Return");
  w.step();
  w->input().keyUp("Return");
  w.step();
  EXPECT_TRUE(take().empty()) << "pressing empty screen clears the selection";
  EXPECT_EQ(clicks, 2) << "no click";
}

// The down press adds eight Recorders to High, which share its name in the journal. One
// "High.down" therefore means that only the authored Recorder heard the press, and nine
// "High.click" entries mean 1 + 8 heard the click even though Meddler asked for the object's
// destruction during that same delivery.
TEST_F(Routing, HandlersMayChangeTheirWidgetWhileTheEventIsDelivered) {
  SceneObject* high = w->find("High");
  Meddler& m = high->addComponent<Meddler>();
  int clicks = 0;
  widget<Button>("High").onClick.connect(this, [&] { ++clicks; });
  w.tap({640, 360});
  EXPECT_EQ(clicks, 1) << "components added during the down delivery do not disturb it";
  EXPECT_EQ(w->find("High"), nullptr) << "the click handler's destroy took effect at the end of the frame";
  auto rest = take();
  EXPECT_EQ(std::count(rest.begin(), rest.end(), "High.down"), 1)
      << "components added during the down delivery do not hear that delivery";
  EXPECT_EQ(std::count(rest.begin(), rest.end(), "High.click"), 9)
      << "but they are there for the click: the original recorder and the eight new ones";

  // Now the covered button is on top; a down handler that hides its own widget ends the press there.
  Meddler& low = w->find("Low")->addComponent<Meddler>();
  // Low now adds its eight Recorders and then deactivates itself, all inside the down hook, so the
  // release finds the pressed object inactive.
  low.hideOnDown = true;
  int lowClicks = 0;
  widget<Button>("Low").onClick.connect(this, [&] { ++lowClicks; });
  w.tap({640, 360});
  EXPECT_EQ(take(), V{"Low.down"}) << "a widget hidden by its own down handler hears no up or click";
  EXPECT_EQ(lowClicks, 0) << "and does not click";
  (void)m;
}

TEST_F(Routing, AClickInjectedAtAWidgetsCentreGoesThroughTheRealRouting) {
  auto centre = UiSystem::widgetCenter(*w->find("Switch"));
  ASSERT_TRUE(centre.has_value()) << "a widget under an active canvas has a centre";
  EXPECT_EQ(*centre, Vec2(1040, 360)) << "the centre of its rectangle in screen pixels";
  w.tap(*centre);
  EXPECT_EQ(take(), (V{"Switch.down", "Switch.up", "Switch.click"})) << "the injected click reached it";
  // The pointer is taken while the canvas is still active. Deactivating Back hides Switch without
  // destroying it, so the pointer stays valid.
  SceneObject* sw = w->find("Switch");
  w->find("Back")->setActive(false);
  EXPECT_FALSE(UiSystem::widgetCenter(*sw).has_value()) << "a widget whose canvas is hidden has no centre to click";
}

// Open leaves out "active" and shows the panel, while Close sets it to false and hides it. Close
// sits inside the panel, so its click deactivates its own parent.
TEST(ActivateOnClick, AButtonOpensAndClosesAPanelOfItsScene) {
  TestWorld w(TestWorldOptions::bare());
  w->addService(std::make_unique<UiSystem>(w.engine()));
  w.load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
      {"name":"Open","components":[{"type":"LayoutRect","anchoredPosition":[-300,0]},{"type":"Image"},
          {"type":"Button"},{"type":"ActivateOnClick","target":"#panel"}]},
      {"name":"Panel","id":"panel","active":false,"components":[{"type":"LayoutRect","anchoredPosition":[300,0]}],
       "children":[{"name":"Close","components":[{"type":"LayoutRect"},{"type":"Image"},{"type":"Button"},
          {"type":"ActivateOnClick","target":"#panel","active":false}]}]}]}]})");
  w.step();
  // The panel starts inactive, so it is looked up with the search that includes inactive objects.
  SceneObject* panel = w->findIncludingInactive("Panel");
  w.tap(*UiSystem::widgetCenter(*w->find("Open")));
  EXPECT_TRUE(panel->activeSelf()) << "opened";
  // Close has a centre only while the panel is open, so this tap has to follow the one on Open.
  w.tap(*UiSystem::widgetCenter(*w->find("Close")));
  EXPECT_FALSE(panel->activeSelf()) << "closed by its own button";
  w.tap(*UiSystem::widgetCenter(*w->find("Open")));
  EXPECT_TRUE(panel->activeSelf()) << "and opened again";
}

}  // namespace
}  // namespace rc::test
