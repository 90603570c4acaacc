// Finding by type, name and tag; weak references; templates and copies.
#include <gtest/gtest.h>

#include <utility>

#include "tests/platform/core/Probe.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Builds small scenes, from JSON text or directly through the engine, and checks what lookups,
// casts, copies and placements give back, mostly by comparing addresses and labels. Type lookups
// rely on the registered type chain, so SetUp registers the probes before a test adds components.
// Deactivating or destroying an object hides it from lookups at once, although a destroyed one is
// removed only by the next step. The journal is shared between tests and must start empty, because
// the copy test counts the awake calls in it.
struct FindAndCopy : ::testing::Test {
  void SetUp() override {
    journal().clear();
    registerProbes(w->types());
  }
  TestWorld w{TestWorldOptions::bare()};
};

TEST_F(FindAndCopy, FindByTypeSkipsInactiveAndDestroyedObjects) {
  w.load(R"({"objects":[
    {"name":"Off","active":false,"components":[{"type":"Probe","label":"off"}]},
    {"name":"Doomed","components":[{"type":"Probe","label":"doomed"}]},
    {"name":"On","tag":"Enemy","components":[{"type":"Probe","label":"on"}]}]})");
  Probe* first = w->findObjectOfType<Probe>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label, "doomed") << "first active one in scene order";
  w->destroy(*w->find("Doomed"));
  EXPECT_EQ(w->findObjectOfType<Probe>()->label, "on") << "an object being destroyed is not found";
  // The step carries out the pending removal. Of the three probes one is now gone and one
  // inactive, which leaves "on".
  w.step();
  EXPECT_EQ(w->findObjectsOfType<Probe>().size(), 1u);
  w->find("On")->setActive(false);
  EXPECT_EQ(w->findObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(w->find("On"), nullptr) << "find by name sees active objects only";
  EXPECT_EQ(w->findWithTag("Enemy"), nullptr);
}

TEST_F(FindAndCopy, FindByTypeIncludesSubtypesAndSurvivorsWhenAsked) {
  w.load(R"({"objects":[{"name":"E","components":[{"type":"EarlyProbe","label":"e"}]}]})");
  ASSERT_NE(w->findObjectOfType<Probe>(), nullptr) << "a registered subtype is indexed under its base";
  // No scene is loaded afterwards: this call by itself takes the object out of the LoadedScenes
  // scope at once.
  w->keepAcrossLoads(*w->find("E"));
  EXPECT_EQ(w->findObjectOfType<Probe>(FindScope::LoadedScenes), nullptr) << "survivors are not a loaded scene";
  EXPECT_NE(w->findObjectOfType<Probe>(FindScope::All), nullptr);
}

// The visitors the frame's passes use see what the list-returning finders return, in the same order, and a
// visitor that adds components of the visited type neither visits them nor breaks the walk.
TEST_F(FindAndCopy, VisitingByTypeMatchesTheListsAndSkipsWhatTheVisitorAdds) {
  w.load(R"({"objects":[
    {"name":"A","components":[{"type":"Probe","label":"a1"},{"type":"EarlyProbe","label":"a2"}]},
    {"name":"Off","active":false,"components":[{"type":"Probe","label":"off"}]},
    {"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
  // Keeping B makes the two scopes differ: All gives a1, a2 and b, LoadedScenes only a1 and a2.
  // Without it both rounds of the loop would check the same list.
  w->keepAcrossLoads(*w->find("B"));
  for (FindScope scope : {FindScope::All, FindScope::LoadedScenes}) {
    std::vector<Probe*> visited;
    w->forEachObjectOfType<Probe>([&](Probe* p) { visited.push_back(p); }, scope);
    EXPECT_EQ(visited, w->findObjectsOfType<Probe>(scope));
  }
  SceneObject& a = *w->find("A");
  std::vector<Probe*> onA;
  a.forEachComponent<Probe>([&](Probe* p) { onA.push_back(p); });
  EXPECT_EQ(onA, a.getComponents<Probe>());

  std::vector<std::string> labels;
  w->forEachObjectOfType<Probe>([&](Probe* p) {
    labels.push_back(p->label);
    // Three visits add 60 probes of the visited type. A walk that held iterators into the list
    // would break as it grows, and one that followed its current size would keep finding more to
    // visit.
    for (int i = 0; i < 20; ++i) w->createObject("Made").addComponent<Probe>().label = "made";  // grows the list
  });
  // b is a survivor and still appears, so a walk without a scope argument covers survivors too.
  EXPECT_EQ(labels, (std::vector<std::string>{"a1", "a2", "b"}));
  labels.clear();
  a.forEachComponent<Probe>([&](Probe* p) {
    labels.push_back(p->label);
    a.addComponent<Probe>().label = "added";
  });
  EXPECT_EQ(labels, (std::vector<std::string>{"a1", "a2"}));
  // Two original components plus one added on each of the two visits.
  EXPECT_EQ(a.getComponents<Probe>().size(), 4u);
}

// Types no live component is indexed under: one never registered, and a registered one of which nothing is
// live but which an unregistered subclass can still be. Asking for them each frame is remembered as "none"
// (so it costs no scan); a component that joins afterwards, even in the same frame, is found all the same.
class UnlistedComponent : public Component {};
// Unregistered itself, but its base is registered; lookups for EarlyProbe have to find it although
// no registered EarlyProbe is live.
class UnlistedEarlyProbe : public EarlyProbe {};
class SpawnAndLook : public Component {
public:
  UnlistedEarlyProbe* made = nullptr;
  std::vector<EarlyProbe*> seen;
  void update() override {
    if (made) return;
    made = &engine().createObject("Sub").addComponent<UnlistedEarlyProbe>();
    // Looks in the same update that added the component, when an answer of "none" remembered
    // earlier in the frame would be out of date.
    engine().forEachObjectOfType<EarlyProbe>([&](EarlyProbe* p) { seen.push_back(p); });
  }
};

TEST_F(FindAndCopy, TypesFoundNowhereAreFoundOnceSomethingOfThemJoins) {
  w.load(R"({"objects":[{"name":"A","components":[{"type":"Probe","label":"a"}]}]})");
  // Repeating the lookups across frames lets the "none" answers settle before anything joins. The
  // live Probe must not count as an EarlyProbe, since it is the base and not the subtype.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(w->findObjectOfType<UnlistedComponent>(), nullptr);
    EXPECT_EQ(w->findObjectOfType<EarlyProbe>(), nullptr);
    w.step();
  }
  auto& plain = w->createObject("Plain").addComponent<UnlistedComponent>();
  EXPECT_EQ(w->findObjectOfType<UnlistedComponent>(), &plain) << "joined outside a frame, found at once";
  EXPECT_EQ(w->findObjectOfType<EarlyProbe>(), nullptr) << "still none of that one";
  w.step();
  auto& spawner = w->createObject("Spawner").addComponent<SpawnAndLook>();
  // The second step runs update again. The guard on made keeps that from adding a second object,
  // so seen still holds one entry.
  w.step(2);
  ASSERT_NE(spawner.made, nullptr);
  EXPECT_EQ(spawner.seen, std::vector<EarlyProbe*>{spawner.made})
      << "an unregistered subclass of a registered type, made mid-frame";
  // Sub is a Probe by C++ inheritance as well, yet the one result is A's. While Probe has indexed
  // components, an unregistered subclass is not listed among them.
  EXPECT_EQ(w->findObjectsOfType<Probe>().size(), 1u) << "indexed under its registered chain only";
  w->destroy(*w->find("Sub"));
  w.step();
  EXPECT_EQ(w->findObjectOfType<EarlyProbe>(), nullptr) << "gone again once destroyed";
  EXPECT_EQ(w->findObjectOfType<UnlistedComponent>(), &plain);
  // One more frame without an EarlyProbe, so that the next one joins after "none" has been the
  // answer again.
  w.step();
  // Unlike Sub, this component is of a registered type, so it is listed under both EarlyProbe and
  // Probe. That raises the Probe count from one to two.
  auto& registered = w->createObject("Late").addComponent<EarlyProbe>();
  EXPECT_EQ(w->findObjectOfType<EarlyProbe>(), &registered) << "its first indexed one, after frames of none";
  std::vector<Probe*> probes;
  w->forEachObjectOfType<Probe>([&](Probe* p) { probes.push_back(p); });
  EXPECT_EQ(probes.size(), 2u) << "and under its registered base";
}

// The remembered checked cast gives what dynamic_cast gives, asked in any order and for more types than it
// remembers at once (so that answers are evicted and asked again), on two components of different types.
TEST_F(FindAndCopy, RememberedCastsAnswerAsACheckedCastDoes) {
  auto& o = w->createObject("O");
  Component* early = &o.addComponent<EarlyProbe>();
  Component* plain = &o.addComponent<UnlistedComponent>();
  // One component and, for each cast target, whether the cast should succeed.
  struct Case {
    Component* c;
    bool probe, earlyProbe, unlisted, unlistedEarly, spawner;
  };
  // The EarlyProbe casts to itself and to its base Probe, but not to its own subclass. The other
  // component matches its own type alone.
  const Case cases[] = {{early, true, true, false, false, false}, {plain, false, false, true, false, false}};
  for (int round = 0; round < 3; ++round)
    for (const Case& k : cases) {
      SCOPED_TRACE(round);
      // Compares the pointers themselves, so a failed cast must give null just as dynamic_cast
      // does.
      EXPECT_EQ(k.c->castAs<Probe>(), dynamic_cast<Probe*>(k.c));
      EXPECT_EQ(k.c->castAs<EarlyProbe>() != nullptr, k.earlyProbe);
      EXPECT_EQ(k.c->castAs<UnlistedComponent>() != nullptr, k.unlisted);
      EXPECT_EQ(k.c->castAs<UnlistedEarlyProbe>() != nullptr, k.unlistedEarly);
      EXPECT_EQ(k.c->castAs<SpawnAndLook>() != nullptr, k.spawner);
      EXPECT_EQ(k.c->castAs<Probe>() != nullptr, k.probe) << "after the others pushed it out";
      // The const form has to work too, and a cast to the base class gives back the same
      // component.
      EXPECT_EQ(std::as_const(*k.c).castAs<Component>(), k.c);
    }
  EXPECT_EQ(o.getComponent<Probe>(), early);
  EXPECT_EQ(o.getComponent<UnlistedComponent>(), plain);
  EXPECT_EQ(o.getComponents<Component>().size(), 2u);
}

TEST_F(FindAndCopy, ACopyCarriesTheTemplateNameAndItsInnerReferencesPointIntoTheCopy) {
  SceneObject& t = w->addTemplate("Gun");
  // Made as a child of the template, the muzzle belongs to it and is copied along with it.
  SceneObject& muzzle = w->createObject("Muzzle", &t);
  auto& probe = t.addComponent<Probe>();
  probe.target.reset(&muzzle);
  // A reference to the component itself is the sharpest case: copied unchanged, it would leave
  // every copy pointing at the template.
  probe.other.reset(&probe);
  probe.numbers = {1, 2, 3};
  probe.value = 7;
  w.load(R"({"objects":[{"name":"Outside","components":[{"type":"Probe","label":"outside"}]}]})");
  // Finds the scene's probe and not the template's, because templates are not live and lookups
  // pass them over.
  Probe* outside = w->findObjectOfType<Probe>();
  auto& t2 = w->addTemplate("Holder");
  t2.addComponent<Probe>().other.reset(outside);

  SceneObject& a = w->copy(t, Vec3{1, 2, 0}, Quat::fromZ(90));
  SceneObject& b = w->copy(t, Vec3{-1, 0, 0}, Quat{});
  // Copied without a pose; this one is here for its reference to a component outside the template.
  SceneObject& h = w->copy(t2);
  EXPECT_EQ(a.name(), "Gun") << "a copy carries the template's name";
  EXPECT_EQ(a.templateName(), "Gun");
  auto* pa = a.getComponent<Probe>();
  auto* pb = b.getComponent<Probe>();
  ASSERT_TRUE(pa && pb);
  EXPECT_EQ(pa->target.get(), a.findChild("Muzzle")) << "an object reference inside the template is remapped";
  EXPECT_EQ(pa->other.get(), pa) << "a component reference inside the template is remapped";
  EXPECT_EQ(pb->target.get(), b.findChild("Muzzle")) << "each copy gets its own";
  EXPECT_EQ(pa->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pa->value, 7);
  EXPECT_EQ(h.getComponent<Probe>()->other.get(), outside) << "a reference to outside the template stays";
  EXPECT_NEAR(a.placement().position().x, 1, 1e-5);
  EXPECT_NEAR(a.placement().eulerAngles().z, 90, 1e-3);
  EXPECT_FALSE(t.live()) << "the template itself stays out of the scene";
  // Copies a, b and h each wake one probe with the default label "probe". The scene's own probe
  // logs as "outside.awake", and the two templates log nothing.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe.awake"), 3) << "only the copies woke";
}

TEST_F(FindAndCopy, PlacementsComposeThroughParents) {
  SceneObject& p = w->createObject("P");
  SceneObject& c = w->createObject("C", &p);
  p.placement().setPosition({10, 0, 0});
  p.placement().setRotation(Quat::fromZ(90));
  p.placement().setLocalScale({2, 2, 1});
  c.placement().setLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then the parent's position: (1,0,0) becomes (2,0,0), turns
  // to (0,2,0) and ends at (10,2,0).
  Vec3 world = c.placement().position();
  EXPECT_NEAR(world.x, 10, 1e-5);
  EXPECT_NEAR(world.y, 2, 1e-5) << "rotated by 90° and scaled by 2";
  // With no parent left to supply it, the factor of 2 moves into the child's own local scale.
  c.setParent(nullptr, true);
  EXPECT_NEAR(c.placement().position().y, 2, 1e-5) << "keepWorld keeps the world pose";
  EXPECT_NEAR(c.placement().localScale().x, 2, 1e-5);
  // Both checks below compare with this one value, so the quiet write has to come before the
  // translate, which does raise the stamp.
  uint64_t before = c.placement().worldStamp();
  c.placement().setWorldPoseQuietly({0, 0, 0}, Quat{});
  EXPECT_EQ(c.placement().worldStamp(), before) << "quiet writes do not count as moves";
  c.placement().translate({1, 0, 0});
  EXPECT_GT(c.placement().worldStamp(), before);
}

}  // namespace
}  // namespace rc::test
