// The rewarded video: the reward slot, the host's callback and the reward manager object.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "publisher/ads/QuonADManager.h"
#include "publisher/ads/QuonRewardManager.h"
#include "publisher/ads/Quon_KuoZhan.h"
#include "tests/publisher/ads/AdFixture.h"

namespace {

using rc::test::AdFixture;

// Follows a rewarded video from request to grant. Assigning to QuonADManager::ShowVideo puts the
// reward in the static slot QuonRewardManager::rewardAction and calls the host; the grant comes
// later, when a RewardCallBack message for the object Quon_RewardManager is delivered from the
// host inbox during a world step. Tests that expect a grant therefore step the world before they
// look at the result. Others cover the manager object, which is created on demand and outlives
// scene loads, and the Zero helper for placements. The function below counts root objects that
// have both the given name and a manager.
int managersNamed(AdFixture& f, const std::string& name) {
  int n = 0;
  for (rc::SceneObject* root : f.world->roots(rc::FindScope::All))
    if (root->name() == name && root->getComponent<QuonRewardManager>()) ++n;
  return n;
}

TEST(QuonRewardManager, OnlyTheLatestRewardRunsAndOnlyOnce) {
  AdFixture f(R"({"methods":"all"})");  // the host answers nothing by itself here
  f.world.step();
  std::vector<std::string> granted;
  QuonADManager::ShowVideo = [&] { granted.push_back("first"); };
  // The slot holds a single reward, so this assignment replaces the first one, yet the host is
  // asked again: two calls, one reward left.
  QuonADManager::ShowVideo = [&] { granted.push_back("second"); };
  f.world.step();
  EXPECT_TRUE(granted.empty()) << "nothing is granted before the host answers";

  rc::HostInbox& inbox = f.world->service<rc::HostService>()->inbox();
  inbox.post("Quon_RewardManager", "RewardCallBack", "");
  EXPECT_TRUE(granted.empty()) << "the answer waits for the next frame";
  f.world.step();
  EXPECT_EQ(granted, std::vector<std::string>{"second"}) << "one callback runs only the second reward";
  // The first callback emptied the slot, so this one finds nothing to run.
  inbox.post("Quon_RewardManager", "RewardCallBack", "");
  f.world.step();
  EXPECT_EQ(granted, std::vector<std::string>{"second"}) << "a second callback grants nothing";
  EXPECT_EQ(f.host->callsOf("ShowVideo").size(), 2u) << "each request asked the host once";
}

TEST(QuonRewardManager, AnswerFromTheHostGrantsTheRewardOnTheMainThreadAtAFrame) {
  AdFixture f(R"({"replies":[{"on":"ShowVideo","after":0.5}]})");
  f.world.step();
  std::thread::id grantedOn;
  uint64_t grantedAt = 0;
  QuonADManager::ShowVideo = [&] {
    grantedOn = std::this_thread::get_id();
    grantedAt = f.world->frameCount();
  };
  uint64_t askedAt = f.world->frameCount();
  f.world.stepSeconds(0.6);
  // A default-constructed thread id stands for no thread, so this also fails when the reward never
  // ran.
  EXPECT_EQ(grantedOn, std::this_thread::get_id()) << "the reward ran on the main thread";
  // Half a second is 30 frames at 60 frames per second; the 0.6 seconds stepped above leave some
  // room after the answer.
  EXPECT_GE(grantedAt, askedAt + 30) << "after the host's half-second video";
}

TEST(QuonRewardManager, ARequestWithoutAManagerCreatesOneThatSurvivesSceneLoadsAndIsReused) {
  AdFixture f;
  f.world.load(R"({"objects":[{"name":"Level","components":[]}]})", "Level1");
  f.world.step();
  // `instance` is static, so this also shows that no manager of an earlier test's world is still
  // referenced; the one found below must come from the request.
  ASSERT_FALSE(QuonRewardManager::instance) << "no manager yet";
  QuonADManager::ShowVideo = [] {};
  ASSERT_TRUE(QuonRewardManager::instance) << "created on first need";
  // Kept as a plain address, to prove after the next load that the object is the same one and not
  // a replacement of the same name.
  rc::SceneObject* created = &QuonRewardManager::instance->object();
  EXPECT_EQ(created->name(), "Quon_RewardManager") << "named for the host's callback";
  EXPECT_TRUE(f.world.log().contains("激励管理器已就绪")) << "its set-up ran";
  EXPECT_EQ(f.host->calls().back().args[0], "Quon_RewardManager") << "the host is told its name";

  f.world.load(R"({"objects":[{"name":"Other","components":[]}]})", "Level2");
  f.world.step();
  ASSERT_TRUE(QuonRewardManager::instance) << "it survived the scene load";
  EXPECT_EQ(&QuonRewardManager::instance->object(), created) << "the same object";
  EXPECT_TRUE(f.world->isPersistent(*created)) << "among the survivors";

  int granted = 0;
  QuonADManager::ShowVideo = [&] { ++granted; };
  EXPECT_EQ(managersNamed(f, "Quon_RewardManager"), 1) << "the second request reused it";
  f.world->service<rc::HostService>()->inbox().post("Quon_RewardManager", "RewardCallBack", "ignored");
  f.world.step();
  EXPECT_EQ(granted, 1) << "the survivor still receives the callback";
}

TEST(QuonRewardManager, ALaterManagerDestroysItsOwnObject) {
  AdFixture f;
  f.world.load(R"({"objects":[{"name":"Quon_RewardManager","components":[{"type":"QuonRewardManager"}]}]})");
  f.world.step();
  QuonRewardManager* first = QuonRewardManager::instance.get();
  ASSERT_NE(first, nullptr) << "an authored manager claims the instance";
  // The same scene again brings a second manager under the same name while the first lives on, so
  // a count of 1 means that one of the two is gone.
  f.world.load(R"({"objects":[{"name":"Quon_RewardManager","components":[{"type":"QuonRewardManager"}]}]})");
  f.world.step();
  EXPECT_EQ(QuonRewardManager::instance.get(), first) << "the first stays the instance";
  EXPECT_EQ(managersNamed(f, "Quon_RewardManager"), 1) << "the copy in the new scene destroyed itself";
}

TEST(QuonRewardManager, AFailedRequestLeavesTheRewardPending) {
  AdFixture f(R"({"methods":[]})");
  f.world.step();
  int granted = 0;
  QuonADManager::ShowVideo = [&] { ++granted; };
  // A failed host call does not empty the slot, so the reward can still be granted by a callback
  // that arrives later.
  EXPECT_TRUE(static_cast<bool>(QuonRewardManager::rewardAction)) << "still pending after the failed call";
  f.world->service<rc::HostService>()->inbox().post("Quon_RewardManager", "RewardCallBack", "");
  f.world.step();
  EXPECT_EQ(granted, 1) << "a late callback still grants it";
}

// A reward that asks for another video at once keeps its new reward pending.
TEST(QuonRewardManager, ARewardThatRequestsAnotherVideoKeepsTheNewReward) {
  AdFixture f;
  f.world.step();
  int second = 0;
  // The inner assignment fills the slot while the outer reward is still running. Clearing the slot
  // after the reward returns would wipe the new request, so it has to be emptied before the reward
  // is run.
  QuonADManager::ShowVideo = [&] { QuonADManager::ShowVideo = [&] { ++second; }; };
  rc::HostInbox& inbox = f.world->service<rc::HostService>()->inbox();
  inbox.post("Quon_RewardManager", "RewardCallBack", "");
  f.world.step();
  EXPECT_TRUE(static_cast<bool>(QuonRewardManager::rewardAction)) << "the new request is pending";
  inbox.post("Quon_RewardManager", "RewardCallBack", "");
  f.world.step();
  EXPECT_EQ(second, 1) << "and is granted by the next callback";
}

TEST(Quon_KuoZhan, ZeroPutsAnObjectAtTheOriginUnrotatedWithUnitScale) {
  AdFixture f;
  // The parent is moved and turned, so zeroing only the child's local values would leave it at (5,
  // -1, 0) with a turn of 45 degrees; the checks below ask for world values.
  rc::SceneObject& parent = f.world->createObject("Parent");
  parent.placement().setPosition({5, -1, 0});
  parent.placement().setEulerAngles({0, 0, 45});
  rc::SceneObject& o = f.world->createObject("Thing", &parent);
  o.placement().setPosition({3, 4, 0});
  o.placement().setEulerAngles({0, 0, 30});
  o.placement().setLocalScale({2, 2, 2});
  rc::Placement& back = Quon_KuoZhan::Zero(o.placement());
  EXPECT_EQ(&back, &o.placement()) << "returns the same placement";
  rc::Vec3 p = o.placement().position();
  rc::Vec3 e = o.placement().eulerAngles();
  EXPECT_NEAR(p.length(), 0, 1e-5) << "at the world origin, under a moved parent";
  // An angle near zero may come back just below 360. The expression folds it to its distance from
  // a full turn: 359.9995 becomes 0.0005, which is within the tolerance.
  for (float angle : {e.x, e.y, e.z})
    EXPECT_NEAR(std::fmod(angle + 360.f, 360.f) < 180 ? std::fmod(angle + 360.f, 360.f)
                                                      : 360.f - std::fmod(angle + 360.f, 360.f),
                0, 1e-3)
        << "unrotated in the world";
  EXPECT_EQ(o.placement().localScale(), (rc::Vec3{1, 1, 1})) << "unit local scale";
}

}  // namespace
