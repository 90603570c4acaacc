// The link chain through the real engine: the authoring layout, template choice by mode, coiling at both ends,
// the break check, snapping off, the parts list, and the swipe cutter.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/Chain.h"
#include "game/objects/CutMouse.h"
#include "game/objects/Link.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/PolylineDrawer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using rc::Vec2;

// std::to_string writes six decimals, so 0.5 becomes 0.500000, which is valid JSON and far finer
// than the tolerances used below.
std::string num(float v) { return std::to_string(v); }

// A part template built in code: a sprite of `width` × 0.2 (what measuring reads), a thin box collider, a body.
void addPartTemplate(rc::test::TestWorld& w, const std::string& name, float width, bool sprite = true) {
  // The collider takes the same width as the sprite, so neighbouring parts meet edge to edge.
  // Passing false for sprite leaves a template that has a shape but nothing to measure.
  rc::SceneObject& t = w->addTemplate(name);
  t.addComponent<rc::Body>();
  t.addComponent<rc::BoxCollider>().setSize({width, 0.1f});
  if (sprite) t.addComponent<rc::SpriteRenderer>().size = {width, 0.2f};
}

// Anchors A and B (no bodies: the layout gives them kinematic ones) and a chain between them.
std::string layoutScene(Vec2 a, Vec2 b, const std::string& chainFields) {
  // chainFields is appended straight after the B reference, inside the Chain component, so it must
  // start with a comma.
  return R"({"objects":[{"name":"A","id":"a","position":[)" + num(a.x) + "," + num(a.y) +
         R"(]},{"name":"B","id":"b","position":[)" + num(b.x) + "," + num(b.y) +
         R"(]},{"name":"Chain","components":[{"type":"Chain","A":"#a","B":"#b")" + chainFields + "}]}]}";
}

// GoogleTest builds a new fixture for each test, so each one starts with its own world and adds
// its own part templates before loading a scene that names them.
class ChainTest : public ::testing::Test {
protected:
  // Looks the chain up on each call, so it follows the scene loaded last. Throwing on a miss ends
  // the test with a message instead of letting it dereference null.
  Chain& chain() {
    auto* c = w->findObjectOfType<Chain>();
    if (!c) throw std::runtime_error("no chain in the scene");
    return *c;
  }
  // widthHalf is unscaled and the placement applies the scale. A part 0.25 wide at scale 2 has its
  // local end at 0.125 and its world end 0.25 from the centre.
  rc::Vec2 leftEnd(const LinkInfo& l) { return l.obj->placement().transformPoint({-l.widthHalf, 0, 0}).xy(); }
  rc::Vec2 rightEnd(const LinkInfo& l) { return l.obj->placement().transformPoint({l.widthHalf, 0, 0}).xy(); }
  rc::test::TestWorld w;
};

// --- authoring layout ---

TEST_F(ChainTest, LayoutFillsTheLineFromAToBAndJoinsThePartsEndToEnd) {
  // With width 0.5 and no gap, seven parts end at 3.5 and an eighth would end exactly at 4, which
  // already counts as reaching B. An offset of 0.1 makes each step 0.6: six parts end at 3.5 and a
  // seventh would end at 4.1. Width 0.25 at scale 2 measures 0.5 again. The last case shows that
  // one part is laid even when it is longer than the line.
  struct Case {
    float width, anchorOffset, scaleX;
    float dist;
    int parts;  // until one more part would reach B
  };
  const Case cases[] = {{0.5f, 0, 1, 4, 7}, {0.5f, 0.1f, 1, 4, 6}, {0.25f, 0, 2, 4, 7}, {0.5f, 0, 1, 0.3f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + num(c.width) + " offset " + num(c.anchorOffset) + " scale " + num(c.scaleX));
    addPartTemplate(w, "Part", c.width);
    w.load(layoutScene(
        {-2, 1}, {-2 + c.dist, 1},
        R"(,"templatesList":["@Part"],"anchorOffset":)" + num(c.anchorOffset) + R"(,"scaleFactorX":)" + num(c.scaleX)));
    Chain& ch = chain();
    ch.rebuildRope();
    ASSERT_EQ(ch.linksCount(), c.parts) << "parts added until one more would reach B";
    const float ws = c.width * c.scaleX, gap = c.anchorOffset * c.scaleX;
    // A lone part may overshoot: in the last case it is 0.5 long on a line of 0.3, so ending short
    // of B holds only from two parts up.
    if (c.parts > 1) {
      EXPECT_LT(ch.links.back().rightBorder, c.dist + 1e-4f) << "the chain ends short of B";
    }
    // lastRightBorder does not describe the last part kept, whose own border is short of B in the
    // longer cases; it is the border at which the layout stopped.
    EXPECT_GE(ch.lastRightBorder, c.dist - 1e-4f);
    rc::Body* aBody = w->find("A")->getComponent<rc::Body>();
    rc::Body* bBody = w->find("B")->getComponent<rc::Body>();
    ASSERT_TRUE(aBody && bBody) << "the layout gave both anchors bodies";
    EXPECT_TRUE(aBody->isKinematic() && bBody->isKinematic());
    EXPECT_NEAR(rc::Vec2::distance(leftEnd(ch.links[0]), {-2, 1}), 0, 1e-4f) << "part 0 starts at A";
    for (size_t i = 0; i < ch.links.size(); ++i) {
      const LinkInfo& l = ch.links[i];
      EXPECT_EQ(l.obj->parent(), &ch.object()) << "parts are children of the chain";
      EXPECT_NEAR(l.widthScaled, ws, 1e-5f);
      // The stretch sits on the part's own scale, which is why the joint anchors further down are
      // expected in unscaled units.
      EXPECT_EQ(l.obj->placement().localScale(), (rc::Vec3{c.scaleX, 1, 1}));
      EXPECT_NE(l.obj->getComponent<Link>(), nullptr);
      ASSERT_TRUE(l.hingleJoint_1);
      EXPECT_FALSE(l.hingleJoint_1->autoConfigureConnectedAnchor());
      if (i == 0) {
        EXPECT_EQ(l.hingleJoint_1->connectedBody(), aBody) << "part 0 is pinned to A";
        // Part 0 sits directly on A's point, with no share of the anchor offset on either side of
        // this joint.
        EXPECT_EQ(l.hingleJoint_1->connectedAnchor(), (Vec2{0, 0}));
        EXPECT_EQ(l.hingleJoint_1->anchor(), (Vec2{-l.widthHalf, 0}));
        continue;
      }
      const LinkInfo& p = ch.links[i - 1];
      EXPECT_NEAR(l.obj->placement().position().x - p.obj->placement().position().x, ws + gap, 1e-4f);
      EXPECT_EQ(l.hingleJoint_1->connectedBody(), p.rb2D.get()) << "part " << i << " hangs on part " << i - 1;
      // The offset is split evenly between the two sides of the joint. For width 0.5 and offset
      // 0.1 the anchors are 0.3 and -0.3, which puts the centres 0.6 apart, the same as ws + gap.
      EXPECT_EQ(l.hingleJoint_1->connectedAnchor(), (Vec2{p.widthHalf + c.anchorOffset / 2, 0}));
      EXPECT_EQ(l.hingleJoint_1->anchor(), (Vec2{-(l.widthHalf + c.anchorOffset / 2), 0}));
      if (i + 1 < ch.links.size()) {
        EXPECT_FALSE(l.hingleJoint_2) << "only the last part has joint 2";
      }
    }
    const LinkInfo& last = ch.links.back();
    ASSERT_TRUE(last.hingleJoint_2);
    EXPECT_EQ(last.hingleJoint_2->connectedBody(), bBody) << "the last part is pinned to B";
    EXPECT_EQ(last.hingleJoint_2->anchor(), (Vec2{last.widthHalf, 0}));
    // One joint goes to the part before and one to B. In the one-part case the same part carries
    // the joints to both A and B.
    EXPECT_EQ(last.obj->getComponents<rc::HingeJoint>().size(), 2u);
  }
}

// Growing and shrinking treat a part that ends exactly on B differently. At a distance of 2 the
// existing fourth part ends at 2.0 and is kept, while at a distance of 3 a sixth part would end at
// 3.0 and is not added, leaving five.
TEST_F(ChainTest, MovingBAndLayingOutAgainAddsOrRemovesPartsAtTheEnd) {
  addPartTemplate(w, "Part", 0.5f);
  w.load(layoutScene({0, 0}, {4, 0}, R"(,"templatesList":["@Part"])"));
  Chain& ch = chain();
  ch.rebuildRope();
  ASSERT_EQ(ch.linksCount(), 7);
  rc::SceneObject* first = ch.links[0].obj.get();
  w->find("B")->placement().setPosition({2, 0, 0});
  ch.mainEditorUpdate();
  EXPECT_EQ(ch.linksCount(), 4) << "parts past B go, from the end (the fourth ends right on B)";
  EXPECT_EQ(ch.links[0].obj.get(), first) << "the parts that still fit stay";
  // Parts leave the list at once, but their objects go only at the end of the frame, so the child
  // count is right only after a step.
  w.step();
  EXPECT_EQ(ch.object().childCount(), 4) << "the removed parts' objects are destroyed";
  w->find("B")->placement().setPosition({0, 3, 0});
  ch.mainEditorUpdate();
  EXPECT_EQ(ch.linksCount(), 5);
  // The fifth part's centre lies four widths and a half along the line: 4 * 0.5 + 0.25 = 2.25, now
  // upward because B moved to (0, 3).
  EXPECT_NEAR(ch.links[4].obj->placement().position().y, 2.25f, 1e-4f) << "the chain follows the new line";
  EXPECT_NEAR(ch.links[4].obj->placement().rotation().zDegrees(), 90, 1e-3f);
}

TEST_F(ChainTest, QueueModeCyclesTheTemplatesFromTheOffset) {
  addPartTemplate(w, "T0", 0.3f);
  addPartTemplate(w, "T1", 0.4f);
  addPartTemplate(w, "T2", 0.5f);
  w.load(layoutScene({0, 0}, {5, 0}, R"(,"templatesList":["@T0","@T1","@T2"],"chainMode":"Queue","queueOffset":1)"));
  Chain& ch = chain();
  ch.rebuildRope();
  ASSERT_GE(ch.linksCount(), 4);
  // Part i takes template (i + queueOffset) % 3, so an offset of 1 gives 1, 2, 0 and then 1 again.
  const int expected[] = {1, 2, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ch.links[i].templateId, expected[i]) << "part " << i;
    EXPECT_EQ(ch.links[i].obj->name(), "T" + std::to_string(expected[i])) << "a copy of that template";
    EXPECT_NEAR(ch.links[i].width, 0.3f + 0.1f * expected[i], 1e-5f) << "with that template's width";
  }
  // Each part also stores the ids that belong on either side of it, wrapped around the list in
  // both directions. Part 2 uses template 0, so its previous id is 2.
  EXPECT_EQ(ch.links[0].templateIdNext, 2);
  EXPECT_EQ(ch.links[0].templateIdPrev, 0);
  EXPECT_EQ(ch.links[1].templateIdNext, 0) << "after the last template comes the first";
  EXPECT_EQ(ch.links[2].templateIdPrev, 2) << "before the first comes the last";
}

// The ids are random, so the checks are on how neighbours relate: a part's templateIdNext is drawn
// when the part is made and then binds the part after it. The widths average 0.4, so a line of 8
// takes roughly twenty parts if the templates come up equally often.
TEST_F(ChainTest, RandomModeChainsEachPartToTheTemplateItsNeighbourChose) {
  addPartTemplate(w, "T0", 0.3f);
  addPartTemplate(w, "T1", 0.4f);
  addPartTemplate(w, "T2", 0.5f);
  w.load(layoutScene({0, 0}, {8, 0}, R"(,"templatesList":["@T0","@T1","@T2"],"chainMode":"Random")"));
  Chain& ch = chain();
  ch.rebuildRope();
  ASSERT_GE(ch.linksCount(), 16);
  bool seen[3] = {};
  for (size_t i = 0; i < ch.links.size(); ++i) {
    const LinkInfo& l = ch.links[i];
    ASSERT_GE(l.templateId, 0);
    ASSERT_LT(l.templateId, 3);
    seen[l.templateId] = true;
    EXPECT_EQ(l.obj->name(), "T" + std::to_string(l.templateId));
    if (i == 0) continue;
    EXPECT_EQ(l.templateId, ch.links[i - 1].templateIdNext) << "part " << i << " is what part " << i - 1 << " chose";
    EXPECT_EQ(l.templateIdPrev, ch.links[i - 1].templateId) << "and remembers it";
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "over 16 parts every template comes up";
}

// Widths come from sprites, so a template without one cannot be laid out, even though Bare has a
// collider 0.4 wide. If it stayed in the list, Queue mode would give every other part to it; with
// it gone, Part alone fills the line of 2 with three parts, the third ending at 1.5.
TEST_F(ChainTest, ATemplateWithoutSpritesIsReportedAndLeftOut) {
  addPartTemplate(w, "Bare", 0.4f, false);
  addPartTemplate(w, "Part", 0.5f);
  w.load(layoutScene({0, 0}, {2, 0}, R"(,"templatesList":["@Bare","@Part"],"chainMode":"Queue")"));
  Chain& ch = chain();
  w.log().clear();
  ch.rebuildRope();
  EXPECT_TRUE(w.log().contains("'Bare') has no sprite to measure")) << "the dropped template is named";
  ASSERT_EQ(ch.templatesList.size(), 1u);
  EXPECT_EQ(ch.templatesList[0].get()->name(), "Part");
  // Widths are looked up by the same index as templates. If only one of the two lists shrank, Part
  // would be laid out with the wrong width.
  ASSERT_EQ(ch._templatesListWidths.size(), 1u) << "the widths stay in step with the list";
  EXPECT_FLOAT_EQ(ch._templatesListWidths[0], 0.5f);
  ASSERT_EQ(ch.linksCount(), 3);
  for (auto& l : ch.links) EXPECT_EQ(l.obj->name(), "Part");
  EXPECT_EQ(ch.nameTemplatesWitoutColliders(), "") << "the remaining template has a collider";
  addPartTemplate(w, "NoShape", 0.5f);
  w->findTemplate("NoShape")->getComponent<rc::BoxCollider>()->setEnabled(false);
  rc::SceneObject& s = w->addTemplate("Shapeless");
  // This one can be measured but has no collider at all, so it is what the name list has to
  // report.
  s.addComponent<rc::SpriteRenderer>().size = {0.5f, 0.2f};
  ch.templatesList.push_back(rc::Template(&s));
  EXPECT_EQ(ch.nameTemplatesWitoutColliders(), "\n-Shapeless");
}

// The list holds one template, so 0 is the only valid id. An id outside the list leaves the chain
// empty and logs a message naming it.
TEST_F(ChainTest, ABadTemplateIdIsAnErrorNotACrash) {
  addPartTemplate(w, "Part", 0.5f);
  w.load(layoutScene({0, 0}, {2, 0}, R"(,"templatesList":["@Part"],"templateId":3)"));
  w.log().clear();
  chain().rebuildRope();
  EXPECT_EQ(chain().linksCount(), 0);
  EXPECT_TRUE(w.log().contains("no template 3"));
}

TEST_F(ChainTest, PlaceholdersStandInForMissingAnchorsAndTheResetAdoptsThem) {
  addPartTemplate(w, "Part", 0.5f);
  w.load(layoutScene({1, 1}, {3, 1}, R"(,"templatesList":["@Part"])"));
  Chain& ch = chain();
  ch.init();
  ASSERT_TRUE(ch._tempA && ch._tempB);
  EXPECT_EQ(ch._tempA->name(), "tempA");
  EXPECT_EQ(ch._tempA->parent(), &ch.object()) << "placeholders are children of the chain";
  ASSERT_NE(ch._tempB->getComponent<rc::Body>(), nullptr);
  EXPECT_TRUE(ch._tempB->getComponent<rc::Body>()->isKinematic());
  EXPECT_TRUE(ch.templatesList.empty()) << "init empties the template list";
  // init has just emptied the list, so the template goes back in by hand; without it the later
  // rebuild would have nothing to lay out.
  ch.templatesList.push_back(rc::Template(w->findTemplate("Part")));

  // This first call has to come while both anchors exist. It stores their positions, and the
  // stored position of B is what places tempB once B is destroyed.
  ch.checkABObjects();
  EXPECT_EQ(ch.oldPosA, (rc::Vec3{1, 1, 0})) << "present anchors are remembered";
  w->destroy(*w->find("B"));
  w.step();
  ch.checkABObjects();
  EXPECT_EQ(ch.B.get(), ch._tempB.get()) << "a missing anchor is replaced by its placeholder";
  EXPECT_EQ(ch._tempB->placement().position(), (rc::Vec3{3, 1, 0})) << "where the anchor was last";
  ch.rebuildRope();
  // From (1, 1) to the placeholder at (3, 1) is 2 units: three parts of 0.5 end at 1.5, and a
  // fourth would reach the end.
  EXPECT_EQ(ch.linksCount(), 3) << "the chain still reaches the old place of B";

  // A still exists here, so resetA switches to the placeholder even when the real anchor is
  // present, unlike checkABObjects, which does so for a missing one.
  ch.resetA();
  EXPECT_EQ(ch.A.get(), ch._tempA.get());
  ch.reset();
  w.step();
  // The three parts are gone and tempA and tempB remain. The step before this lets the destroyed
  // objects leave the child list.
  EXPECT_EQ(ch.object().childCount(), 2) << "the reset keeps only the placeholders";
  EXPECT_TRUE(ch.links.empty());
  EXPECT_EQ(ch.A.get(), ch._tempA.get());
  EXPECT_EQ(ch.B.get(), ch._tempB.get());
}

// Laying out and applying body settings are separate operations. A rebuild alone leaves the mass
// at 1, and only updateChainSettingsRB2D copies rbSettings onto the parts' bodies.
TEST_F(ChainTest, BodySettingsAndTemplateChangesFollowTheEditorsOperations) {
  addPartTemplate(w, "Part", 0.5f);
  addPartTemplate(w, "Other", 0.25f);
  w.load(layoutScene(
      {0, 0}, {2, 0},
      R"(,"templatesList":["@Part"],"rbSettings":{"mass":2,"linearDrag":0.5,"angularDrag":1,"grav":0.25})"));
  Chain& ch = chain();
  EXPECT_TRUE(ch.templateListAndCloneIsDifferent()) << "never laid out";
  ch.rebuildRope();
  EXPECT_FALSE(ch.templateListAndCloneIsDifferent());
  rc::Body& body = *ch.links[1].rb2D;
  EXPECT_FLOAT_EQ(body.mass(), 1) << "the layout leaves the template's body settings";
  ch.updateChainSettingsRB2D();
  EXPECT_FLOAT_EQ(body.mass(), 2);
  EXPECT_FLOAT_EQ(body.linearDrag(), 0.5f);
  EXPECT_FLOAT_EQ(body.angularDrag(), 1);
  EXPECT_FLOAT_EQ(body.gravityScale(), 0.25f);
  // Moved away from 0.5 first, so the check below shows that the defaults cover the interval of
  // the break check as well as the bodies.
  ch.updateBreakTick = 2;
  ch.setSettingsRBDefault();
  EXPECT_FLOAT_EQ(body.mass(), 1);
  EXPECT_FLOAT_EQ(body.angularDrag(), 0.05f);
  EXPECT_FLOAT_EQ(ch.rbSettings.breakDistance, 3);
  EXPECT_FLOAT_EQ(ch.updateBreakTick, 0.5f);

  // The new list has the same length as the old one, so comparing sizes would miss the change.
  ch.templatesList[0] = rc::Template(w->findTemplate("Other"));
  EXPECT_TRUE(ch.templateListAndCloneIsDifferent()) << "compared entry by entry";
  ch.rebuildRope();
  // Parts of 0.25 on a line of 2: seven end at 1.75, and an eighth would reach B.
  EXPECT_EQ(ch.linksCount(), 7) << "rebuilt from scratch with the new template's width";
  w.step();
  EXPECT_EQ(ch.object().childCount(), 7) << "the old parts are gone";
  // Destroying a part's object from outside is enough: the part drops out of the list by the end
  // of the frame, with no call to the chain.
  w->destroy(*ch.links[3].obj);
  w.step();
  EXPECT_EQ(ch.linksCount(), 6) << "the destroyed part left the list";
  // An entry with a null object stands for the state that the clean-up above would otherwise
  // prevent. The next layout does not patch around it but starts over and gets back to seven
  // parts.
  ch.links.push_back(LinkInfo{});  // a stored part whose object is gone
  EXPECT_TRUE(ch.checkForDeleteLinksInHyerarchy());
  ch.mainEditorUpdate();
  EXPECT_EQ(ch.linksCount(), 7) << "a layout over a lost part rebuilds the chain";
  EXPECT_FALSE(ch.checkForDeleteLinksInHyerarchy());
}

// --- coiling ---

// A horizontal, weightless chain laid out from A (0, 0) to B (2, 0).
class CoilTest : public ChainTest {
protected:
  void SetUp() override {
    addPartTemplate(w, "Part", 0.4f);
    w.load(layoutScene({0, 0}, {2, 0}, R"(,"templatesList":["@Part"],"rbSettings":{"grav":0})"));
    chain().rebuildRope();
    // The rebuild leaves the template's own body settings in place, so the zero gravity from the
    // scene reaches the parts only through this call. Without it the chain would sag and blur the
    // distances measured below.
    chain().updateChainSettingsRB2D();
    w.step();
  }
};

TEST_F(CoilTest, ReelingInAtADrawsTheFirstPartInAndHangsTheNextAtItsLeftEnd) {
  Chain& ch = chain();
  rc::SceneObject& a = *w->find("A");
  rc::Body* aBody = a.getComponent<rc::Body>();
  // A negative speed reels in and a positive one lets out. A size of 10 moves the attachment point
  // 0.1 a frame.
  ch.coilASpeed = -10;
  const int before = ch.linksCount();
  // At the layout the first part sits on A's point: it is taken in on the first frame.
  rc::SceneObject* second = ch.links[1].obj.get();
  w.step();
  ASSERT_EQ(ch.linksCount(), before - 1);
  EXPECT_EQ(ch.links[0].obj.get(), second);
  ASSERT_TRUE(ch.links[0].hingle1_IsActiveAndConnectedTo(aBody)) << "the next part now hangs from A";
  // The joint's connected anchor is in A's local space. Taking it to world space shows that the
  // joint was made where the part's end already was, so the part is not jerked toward A.
  rc::Vec2 pinned = a.placement().transformPoint(ch.links[0].hingleJoint_1->connectedAnchor()).xy();
  EXPECT_NEAR(rc::Vec2::distance(pinned, leftEnd(ch.links[0])), 0, 1e-4f) << "at its left end's current point";
  // From there its attachment point moves 0.1 toward A every frame until it is within 0.01.
  float d = ch.links[0].hingleJoint_1->connectedAnchor().length();
  EXPECT_NEAR(d, 0.4f, 0.15f) << "about a part's length away (B's pin pulls the chain a little)";
  // For d = 0.4 this gives ceil(0.39 / 0.1) = 4: the distance goes 0.3, 0.2, 0.1, 0, and the part
  // is taken in during the fourth frame.
  const int expectedFrames = static_cast<int>(std::ceil((d - 0.01f) / 0.1f));
  int frames = 0;
  while (ch.links[0].obj.get() == second && frames < 20) {
    // The Ref is made while the part still exists and turns empty when the object is destroyed.
    // The raw pointer second is only compared after the step, never dereferenced.
    rc::Ref<rc::SceneObject> watched(second);
    w.step();
    ++frames;
    if (ch.links[0].obj.get() != second) {
      EXPECT_LE(d - 0.1f, 0.01f + 1e-5f) << "taken in once within 0.01 of A's point";
      EXPECT_FALSE(watched) << "and its object destroyed";
      break;
    }
    float now = ch.links[0].hingleJoint_1->connectedAnchor().length();
    EXPECT_NEAR(d - now, 0.1f, 1e-4f) << "frame " << frames;
    d = now;
  }
  EXPECT_EQ(frames, expectedFrames) << "at 0.1 a frame";
  EXPECT_EQ(ch.linksCount(), before - 2);
}

// The line is 0.3 long and a part 0.4, so the layout yields a single part. With snapToA off its
// joint to A exists but is disabled, which leaves the part free to swing down from B.
TEST_F(ChainTest, LettingOutAtBHangsALonePartStraightDownUntilANewOneFits) {
  addPartTemplate(w, "Part", 0.4f);
  w.load(layoutScene({0, 3}, {0.3f, 3}, R"(,"templatesList":["@Part"],"snapToA":false)"));
  Chain& ch = chain();
  ch.rebuildRope();
  ASSERT_EQ(ch.linksCount(), 1);
  ASSERT_FALSE(ch.links[0].hingleJoint_1->enabled()) << "pinned to B only";
  rc::SceneObject& b = *w->find("B");
  rc::Body* bBody = b.getComponent<rc::Body>();
  ch.coilBSpeed = 10;
  int frames = 0;
  float lastY = 0;
  // The frame limit ends the loop with a failed count below if no part ever comes, instead of
  // hanging.
  while (ch.linksCount() == 1 && frames < 60) {
    w.step();
    ++frames;
    if (ch.linksCount() != 1) break;
    const LinkInfo& l = ch.links[0];
    ASSERT_TRUE(l.hingle2_IsExistActiveAndConnectedTo(bBody));
    rc::Vec2 ca = l.hingleJoint_2->connectedAnchor();
    EXPECT_FLOAT_EQ(ca.x, 0) << "straight below B's point";
    EXPECT_LT(ca.y, lastY) << "lower every frame";
    rc::Vec2 pB = b.placement().position().xy();
    // Each frame the attachment point is set from where the part's end really is, plus 0.1, and
    // not from the previous target, so a part that lags behind is not left further and further
    // back.
    EXPECT_NEAR(-ca.y - rc::Vec2::distance(pB, rightEnd(l)), 0.1f, 1e-4f) << "0.1 below where its end is";
    lastY = ca.y;
  }
  ASSERT_EQ(ch.linksCount(), 2) << "a new part comes once there is room for one";
  // The frame that adds the part leaves the loop before lastY is updated. The last value seen is
  // therefore one step of 0.1 short of the 0.4 that a new part takes up.
  EXPECT_LE(lastY, -0.3f + 1e-4f) << "which needs the part's length";
  const LinkInfo& added = ch.links[1];
  const LinkInfo& old = ch.links[0];
  EXPECT_TRUE(added.hingle2_IsExistActiveAndConnectedTo(bBody)) << "the new part hangs from B";
  EXPECT_TRUE(added.hingle1_IsActiveAndConnectedTo(old.rb2D.get())) << "and holds the old one";
  // The old part's joint to B is removed at the end of the frame, so its absence and the joint
  // count can be checked only after another step.
  w.step();
  EXPECT_FALSE(ch.links[0].hingleJoint_2) << "the old part lost its joint to B";
  EXPECT_EQ(ch.links[0].obj->getComponents<rc::HingeJoint>().size(), 1u);
}

// --- hand-built chains of kinematic parts: gaps stay where they are put ---

// Parts P0.. of width 0.4 in a row at y = 0 from A at x = -0.2; P0 pinned to A, each later part to the one before,
// the last to B.
std::string handBuilt(const std::vector<float>& gaps, const std::string& chainFields = "") {
  // There is one entry per part, and entry i is the space between part i - 1 and part i; the first
  // entry is not used. For {0, 2.0} P0 sits at 0 and P1 at 2.4, so P0's right end at 0.2 and P1's
  // left end at 2.2 are 2 apart. Kinematic bodies are not moved by their joints, so that gap
  // stays.
  std::string parts, links;
  float x = 0;
  for (size_t i = 0; i < gaps.size(); ++i) {
    if (i > 0) x += 0.4f + gaps[i];
    std::string id = "p" + std::to_string(i);
    std::string joint = i == 0 ? R"("connectedBody":"#a","connectedAnchor":[0,0])"
                               : R"("connectedBody":"#p)" + std::to_string(i - 1) + R"(","connectedAnchor":[0.2,0])";
    // Only the last part gets this second HingeJoint, and it must come after the first, because
    // the order of the components tells joint 1 from joint 2.
    std::string joint2 =
        i + 1 == gaps.size()
            ? R"(,{"type":"HingeJoint","connectedBody":"#b","autoConfigureConnectedAnchor":false,"anchor":[0.2,0]})"
            : "";
    parts += std::string(i ? "," : "") + R"({"name":"P)" + std::to_string(i) + R"(","id":")" + id +
             R"(","position":[)" + num(x) + R"(,0],"components":[{"type":"Body","bodyType":"kinematic"},)" +
             R"({"type":"BoxCollider","size":[0.4,0.1]},{"type":"HingeJoint","autoConfigureConnectedAnchor":false,)" +
             R"("anchor":[-0.2,0],)" + joint + "}" + joint2 + R"(,{"type":"Link"}]})";
    links += std::string(i ? "," : "") + R"({"obj":"#)" + id + R"(","rb2D":"#)" + id + R"(","hingleJoint_1":"#)" + id +
             R"(","width":0.4,"widthHalf":0.2,"widthScaled":0.4,"widthScaledHalf":0.2,"templateId":0)" +
             (i + 1 == gaps.size() ? R"(,"hingleJoint_2":"#)" + id + "\"" : std::string()) + "}";
  }
  // A, B and the chain are the first three roots in this order;
  // SnappingOffWorksOnlyWhileRunningAndFreesOneEnd picks the chain by index 2.
  return R"({"objects":[{"name":"A","id":"a","position":[-0.2,0],"components":[{"type":"Body","bodyType":"kinematic"}]},)"
         R"({"name":"B","id":"b","position":[)" +
         num(x + 0.2f) +
         R"(,0],"components":[{"type":"Body","bodyType":"kinematic"}]},)"
         R"({"name":"Chain","components":[{"type":"Chain","A":"#a","B":"#b","links":[)" +
         links + "]" + chainFields + R"(}],"children":[)" + parts + "]}]}";
}

TEST_F(ChainTest, APartListReadFromAFileFindsBothJointsOfTheLastPart) {
  w.load(handBuilt({0, 0, 0}));
  Chain& ch = chain();
  ASSERT_EQ(ch.linksCount(), 3);
  // Both joint fields of the last part use the same reference, "#p2", so the file alone cannot
  // tell them apart. Resolving each to the first HingeJoint would leave the chain with no hold on
  // its joint to B.
  auto joints = w->find("P2")->getComponents<rc::HingeJoint>();
  ASSERT_EQ(joints.size(), 2u);
  EXPECT_EQ(ch.links[2].hingleJoint_1.get(), joints[0]);
  EXPECT_EQ(ch.links[2].hingleJoint_2.get(), joints[1]) << "joint 2 is the part's second joint";
  EXPECT_EQ(ch.links[2].rb2D.get(), w->find("P2")->getComponent<rc::Body>());
}

// Each check breaks at most one joint, the one with the largest squared gap. With gaps of 2.0 and
// 2.5 the squares are 4 and 6.25, both above 3, so P2's joint goes at the first check and P1's at
// the second.
TEST_F(ChainTest, TheBreakCheckSwitchesOffTheWorstJointBeyondTheSquaredDistance) {
  struct Case {
    std::vector<float> gaps;
    std::vector<bool> onAfterFirst;   // joint 1 of P1.. after the first check (0.5 s)
    std::vector<bool> onAfterSecond;  // and after the next (1 s)
  };
  const Case cases[] = {
      {{0, 2.0f}, {false}, {false}},                     // 4 > 3
      {{0, 1.5f}, {true}, {true}},                       // 2.25 <= 3
      {{0, 2.0f, 2.5f}, {true, false}, {false, false}},  // the larger first, the other one check later
      {{0, 2.5f, 2.0f}, {false, true}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gaps " + num(c.gaps[1]) + (c.gaps.size() > 2 ? " " + num(c.gaps[2]) : ""));
    rc::test::TestWorld fresh;  // game time from 0
    fresh.load(handBuilt(c.gaps));
    Chain& ch = *fresh->findObjectOfType<Chain>();
    // At 60 frames a second, 25 frames are 0.42 s, just before the first check; the later steps
    // add up to 40 and 70 frames, which fall after the first and the second.
    fresh.step(25);
    for (size_t i = 1; i < ch.links.size(); ++i)
      EXPECT_TRUE(ch.links[i].hingleJoint_1->enabled()) << "no check before 0.5 s";
    fresh.step(15);  // 0.67 s
    for (size_t i = 1; i < ch.links.size(); ++i)
      EXPECT_EQ(ch.links[i].hingleJoint_1->enabled(), c.onAfterFirst[i - 1]) << "P" << i << " after the first check";
    fresh.step(30);  // 1.17 s
    for (size_t i = 1; i < ch.links.size(); ++i)
      EXPECT_EQ(ch.links[i].hingleJoint_1->enabled(), c.onAfterSecond[i - 1]) << "P" << i << " after the second";
    EXPECT_TRUE(ch.links[0].hingleJoint_1->enabled()) << "the joint to A is never broken by the check";
  }
  // Off, nothing breaks.
  w.load(handBuilt({0, 2.0f}, R"(,"enableBreakCheck":false)"));
  // These 70 frames cover the time of both checks, so a gap of 2.0 would have been cut by now with
  // the check on.
  w.step(70);
  EXPECT_TRUE(chain().links[1].hingleJoint_1->enabled());
}

// The same scene is used twice, first built without being made live and then loaded. Half of the
// calls go through chainController(), which has to behave like the direct ones.
TEST_F(ChainTest, SnappingOffWorksOnlyWhileRunningAndFreesOneEnd) {
  const std::string scene = handBuilt({0, 0, 0});
  // A level being edited: built from its file, never brought live.
  std::unique_ptr<rc::Scene> edited = w->loader().buildScene(rc::parseJson(scene, "edit"), "Edit", -1, "edit");
  Chain* editing = edited->roots()[2]->getComponent<Chain>();
  ASSERT_NE(editing, nullptr);
  editing->snapOffA();
  editing->chainController().snapOffB();
  EXPECT_TRUE(editing->links[0].hingleJoint_1->enabled()) << "no snapping off in the editor";
  EXPECT_TRUE(editing->links[2].hingleJoint_2->enabled());

  w.load(scene);
  Chain& running = chain();
  running.snapOffA();
  EXPECT_FALSE(running.links[0].hingleJoint_1->enabled()) << "freed from A";
  EXPECT_TRUE(running.links[2].hingleJoint_2->enabled()) << "still on B";
  EXPECT_TRUE(running.links[1].hingleJoint_1->enabled());
  running.chainController().snapOffB();
  EXPECT_FALSE(running.links[2].hingleJoint_2->enabled()) << "and then from B";
  // P1 is now the first part still held by an enabled joint, but that joint leads to P0. Snapping
  // goes by what a joint is connected to, not by its place in the list.
  running.snapOffA();  // nothing left on A: no effect
  EXPECT_TRUE(running.links[1].hingleJoint_1->enabled()) << "only joints to A are snapped off";
}

// Losing a middle part splits the chain, and nothing sews it together again. P2's joint stays on
// P2 with no connected body, and the coiling has to cope with that.
TEST_F(ChainTest, ADestroyedPartLeavesTheListAndCoilingGoesOnWithTheRest) {
  w.load(handBuilt({0, 0, 0, 0}, R"(,"enableBreakCheck":false,"templatesList":["@ChainLinkIron"])"));
  Chain& ch = chain();
  w.step();
  rc::SceneObject* p0 = ch.links[0].obj.get();
  rc::SceneObject* p2 = ch.links[2].obj.get();
  w->destroy(*w->find("P1"));
  EXPECT_EQ(ch.linksCount(), 4) << "until the end of the frame";
  w.step();
  ASSERT_EQ(ch.linksCount(), 3);
  EXPECT_EQ(ch.links[0].obj.get(), p0);
  EXPECT_EQ(ch.links[1].obj.get(), p2) << "the neighbours stay, in order";
  EXPECT_FALSE(ch.links[1].hingleJoint_1->connectedBody()) << "their joints are not touched";
  ch.chainController().coilASpeed(-10);
  EXPECT_EQ(ch.coilASpeed, -10);
  // P0's left end already lies on A's point at x = -0.2, so a single frame of reeling takes it in.
  w.step();
  EXPECT_EQ(ch.linksCount(), 2) << "the first part is taken in";
  EXPECT_EQ(ch.links[0].obj.get(), p2);
  EXPECT_FALSE(ch.links[0].hingleJoint_1->connectedBody()) << "the next part was not on it, so it does not move to A";
  // Several more frames at the same speed show that reeling does not eat into parts that A does
  // not hold.
  w.step(5);
  EXPECT_EQ(ch.linksCount(), 2) << "reeling in stops at a part that is not on A";
}

// --- the swipe cutter ---

class SwipeTest : public ChainTest {
protected:
  // The break check is off so that a disabled joint can only come from the cutter. The extra
  // objects go in right after the first bracket, which opens the scene's object list, and each
  // ends with a comma because A follows.
  void SetUp() override {
    std::string scene = handBuilt({0, 0, 0, 0}, R"(,"enableBreakCheck":false)");
    // A camera (72 px a unit, origin at the screen centre), the cutter, and a wall that is not a chain part.
    scene.insert(scene.find('[') + 1,
                 R"({"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5}]},)"
                 R"({"name":"Cutter","components":[{"type":"CutMouse"},{"type":"PolylineDrawer"}]},)"
                 R"({"name":"Wall","position":[-1.5,0],"components":[{"type":"BoxCollider","size":[0.2,2]}]},)");
    w.load(scene);
    w.step();
  }
  // An orthographic size of 5 shows 10 units over the height of 720 pixels, hence 72 a unit, with
  // y growing upward. World (-0.5, 0.02) becomes (604, 361.44).
  static Vec2 screen(Vec2 world) { return {640 + 72 * world.x, 360 + 72 * world.y}; }
  // One flag per part in list order, true once its joint 1 is off. Cutting a part therefore frees
  // it from the part before it, or from A for the first.
  std::vector<bool> cut() {
    std::vector<bool> out;
    for (auto& l : chain().links) out.push_back(!l.hingleJoint_1->enabled());
    return out;
  }
};

// The parts cover x from -0.2 to 1.4 and y within 0.05 of 0, so a path at 0.02 or 0.03 crosses all
// four. Going right it meets P0 first, and coming back it meets P3 first. Both paths stay right of
// the wall, which ends at -1.4.
TEST_F(SwipeTest, AFastSwipeCutsOnePartPerFrameAlongItsPath) {
  w.pointerDown(screen({-0.5f, 0.02f}));
  w.step();
  EXPECT_TRUE(w->find("Cutter")->getComponent<CutMouse>()->cutOn);
  w.pointerMove(screen({2.0f, 0.02f}));  // over all four parts in one frame
  w.step();
  EXPECT_EQ(cut(), (std::vector<bool>{true, false, false, false})) << "only the first part met";
  w.pointerMove(screen({-0.6f, 0.03f}));  // and back
  w.step();
  EXPECT_EQ(cut(), (std::vector<bool>{true, false, false, true})) << "the first one met coming back";
  auto* trail = w->find("Cutter")->getComponent<rc::PolylineDrawer>();
  ASSERT_EQ(trail->positionCount(), 2);
  EXPECT_NEAR(trail->getPosition(0).x, -0.6f, 0.02f) << "the trail runs from the pointer";
  EXPECT_NEAR(trail->getPosition(1).x, 2.0f, 0.02f) << "back to where it was";
  w.pointerUp(screen({-0.6f, 0.03f}));
  w.step();
  EXPECT_FALSE(w->find("Cutter")->getComponent<CutMouse>()->cutOn);
  EXPECT_EQ(trail->getPosition(0), trail->getPosition(1)) << "after release the trail is a point";
  // This move crosses the whole row again, so an unchanged result shows that the button has to be
  // held for a cut.
  w.pointerMove(screen({2.0f, 0.03f}));  // not pressed: no cut
  w.step();
  EXPECT_EQ(cut(), (std::vector<bool>{true, false, false, true}));
}

// A swipe deals only with the first thing it meets. The wall begins at -1.6, ahead of P0 at -0.2,
// so it uses up the first swipe and shields the parts behind it. The second path climbs steeply
// from (2, 0.02) and is already near y = 0.6 at the chain's right end, well above the parts.
TEST_F(SwipeTest, ASwipeOverSomethingElseCutsNothing) {
  w.pointerDown(screen({-2.5f, 0.02f}));
  w.step();
  w.pointerMove(screen({2.0f, 0.02f}));  // the wall comes first
  w.step();
  w.pointerMove(screen({-0.6f, 2.5f}));  // nothing at all
  w.step();
  w.pointerUp(screen({-0.6f, 2.5f}));
  w.step();
  EXPECT_EQ(cut(), (std::vector<bool>(4, false)));
  // The wall has no Link, so this direct call covers the case of an object that belongs to no
  // chain.
  Chain::CutMe(*w->find("Wall"));
  EXPECT_TRUE(w.log().entries().empty() || !w.log().contains("ERROR"));
}

}  // namespace
