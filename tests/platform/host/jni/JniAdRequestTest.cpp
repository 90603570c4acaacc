// The ad layer over the real JNI bridge: a rewarded video answered from a Java thread, a request for a method
// the activity lacks, and the phone host's threads: the game calls on its own thread, the activity posts the ad
// network's work to the UI thread (an executor stands in for Android's), and the reward comes back through the
// inbox to the game's next frame.
#include <jni.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/HostService.h"
#include "platform/host/JniHost.h"
#include "publisher/ads/AdTypes.h"
#include "publisher/ads/QuonADManager.h"
#include "publisher/ads/QuonRewardManager.h"
#include "tests/support/TestWorld.h"

namespace rc {
namespace {

class JniAdRequestTest : public ::testing::Test {
protected:
  // Brings up the bridge in order: the ad types, the Java machine, the host in the service, the
  // activity the host will call, and last a frame. The tests may call the ad layer only after all
  // of these.
  void SetUp() override {
    if (!world_->types().find("QuonADManager")) registerAdTypes(world_->types());
    // The action is static and outlives the fixture, so it is cleared before and after each test
    // to keep one test's action out of the next.
    QuonRewardManager::rewardAction = nullptr;
    // The option makes the Java machine check the JNI calls made to it, so misuse is reported
    // instead of passing unnoticed.
    Result<std::unique_ptr<JniHost>> started = JniHost::startDesktop({RICOCHET_JNI_CLASSPATH, {"-Xcheck:jni"}});
    ASSERT_TRUE(started) << started.error().text();
    std::unique_ptr<JniHost> host = std::move(*started);
    // Taken while the host is still at hand, before it moves to the service. A JNIEnv belongs to
    // one thread, so it is for the test's own thread and not for the activity's.
    env_ = static_cast<JNIEnv*>(host->env());
    world_->service<HostService>()->setHost(std::move(host));
    activityClass_ = env_->FindClass("ricochet/host/TestActivity");
    ASSERT_NE(activityClass_, nullptr) << "TestActivity on the class path";
    // The signature reads as no parameters and a TestActivity as the result. JNI finds a method
    // only if name and signature both match, so a change on the Java side has to be repeated here.
    jmethodID install = env_->GetStaticMethodID(activityClass_, "install", "()Lricochet/host/TestActivity;");
    activity_ = env_->CallStaticObjectMethod(activityClass_, install);
    ASSERT_FALSE(env_->ExceptionCheck()) << "installed";
    world_.step();
  }
  void TearDown() override { QuonRewardManager::rewardAction = nullptr; }

  // Waits for the Java threads that send answers. Without it, a check of the inbox would depend on
  // which thread was faster.
  void awaitAnswers() {
    jmethodID wait = env_->GetMethodID(activityClass_, "awaitAnswers", "()V");
    env_->CallVoidMethod(activity_, wait);
    ASSERT_FALSE(env_->ExceptionCheck()) << "answer threads joined";
  }

  test::TestWorld world_;
  JNIEnv* env_ = nullptr;
  // This and the object below are local references, which are good only on the thread that
  // obtained them.
  jclass activityClass_ = nullptr;
  jobject activity_ = nullptr;
};

TEST_F(JniAdRequestTest, ARewardedVideoAnsweredFromAJavaThreadPaysOutOnTheMainThreadAtTheNextFrame) {
  int granted = 0;
  std::thread::id grantedOn;
  // The assignment itself asks for the video: nothing else is called before the answer is awaited.
  // The function is what the reward runs.
  QuonADManager::ShowVideo = [&] {
    ++granted;
    grantedOn = std::this_thread::get_id();
  };
  awaitAnswers();  // the activity's thread has posted its answer
  EXPECT_EQ(world_->service<HostService>()->inbox().pending(), 1u) << "the answer waits in the inbox";
  // The activity's thread has finished by now, so a reward run directly from it would already be
  // counted.
  EXPECT_EQ(granted, 0) << "not granted on the Java thread, nor before the next frame";
  world_.step();
  EXPECT_EQ(granted, 1) << "granted at the start of the next frame";
  EXPECT_EQ(grantedOn, std::this_thread::get_id()) << "on the main thread";
  std::vector<std::string> lines = world_.log().texts();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& t) { return t.rfind("接口：", 0) == 0; }),
            0)
      << "the activity has ShowVideo: no failure line";
}

TEST_F(JniAdRequestTest, AMethodTheActivityLacksGivesTheFailureLineAndNoPendingException) {
  QuonADManager::ShowTestTable();
  // The second way to fail: this method exists but throws. The game sees the same kind of line as
  // for the missing one above, with the name of the method in it.
  QuonADManager::ShowAD("Crash");
  // While an exception is pending, JNI allows only a few calls, so one left behind would spoil the
  // host calls that follow.
  EXPECT_FALSE(env_->ExceptionCheck()) << "no Java exception left pending";
  EXPECT_EQ(world_.log().count("接口：ShowTestChaPing()没有实现"), 1) << "the missing method's line";
  EXPECT_EQ(world_.log().count("接口：Crash()没有实现"), 1) << "a method that threw fails the same way";
  world_.step(2);
  QuonADManager::ShowOPPO();
  EXPECT_EQ(world_.log().count("接口：ShowOPPO"), 0) << "the bridge still works: the game went on";
}

// The same game and bridge, with the activity built on the real HostServices (java/test/.../UiThreadActivity).
class JniUiThreadTest : public JniAdRequestTest {
protected:
  // The base comes first because it starts the Java machine and sets env_. The second activity is
  // installed after it and takes its place as the one the game calls.
  void SetUp() override {
    JniAdRequestTest::SetUp();
    cls_ = env_->FindClass("ricochet/host/UiThreadActivity");
    ASSERT_NE(cls_, nullptr) << "UiThreadActivity on the class path";
    jmethodID install = env_->GetStaticMethodID(cls_, "install", "()Lricochet/host/UiThreadActivity;");
    ui_ = env_->CallStaticObjectMethod(cls_, install);
    ASSERT_FALSE(env_->ExceptionCheck()) << "installed: the game now calls it";
  }
  // Calls a method of the activity that has no parameters and no result. The tests use it to hold,
  // release and await the UI thread.
  void run(const char* method) {
    env_->CallVoidMethod(ui_, env_->GetMethodID(cls_, method, "()V"));
    ASSERT_FALSE(env_->ExceptionCheck()) << method;
  }
  std::string shown() {
    auto text = static_cast<jstring>(
        env_->CallObjectMethod(ui_, env_->GetMethodID(cls_, "shown", "()Ljava/lang/String;")));
    // The characters belong to the Java machine until they are released, so they are copied into a
    // string of our own first.
    const char* chars = env_->GetStringUTFChars(text, nullptr);
    std::string out = chars;
    env_->ReleaseStringUTFChars(text, chars);
    env_->DeleteLocalRef(text);
    return out;
  }

  jclass cls_ = nullptr;
  jobject ui_ = nullptr;
};

TEST_F(JniUiThreadTest, TheAdNetworkRunsOnTheUiThreadAndTheRewardArrivesOnTheGamesNextFrame) {
  int granted = 0;
  std::thread::id grantedOn;
  // Held before the game calls anything, so the posted work must queue. With a running UI thread,
  // the empty text expected below would depend on timing.
  run("holdUi");
  QuonADManager::ShowADOnPlay();
  QuonADManager::ShowVideo = [&] {
    ++granted;
    grantedOn = std::this_thread::get_id();
  };
  EXPECT_EQ(shown(), "") << "the game's calls returned without reaching the ad network";
  world_.step();
  EXPECT_EQ(granted, 0) << "nothing earned while the UI thread is busy";

  run("releaseUi");
  // Releasing only lets the queued work begin. Waiting for it here is what makes the checks below
  // certain.
  run("awaitUi");
  // The text names the thread beside each entry, so one comparison covers both the order of the
  // two calls and where they ran.
  EXPECT_EQ(shown(), "ShowADOnPlay on ui\nvideo on ui") << "both ran on the UI thread, in order";
  EXPECT_EQ(world_->service<HostService>()->inbox().pending(), 1u) << "the reward waits in the inbox";
  EXPECT_EQ(granted, 0) << "not granted on the UI thread";
  world_.step();
  EXPECT_EQ(granted, 1) << "granted at the start of the game's next frame";
  EXPECT_EQ(grantedOn, std::this_thread::get_id()) << "on the game's thread";
  // Counts the opening shared by all failure lines, so a failed call to any method would show.
  EXPECT_EQ(world_.log().count("接口："), 0) << "no failed host call";
}

}  // namespace
}  // namespace rc
