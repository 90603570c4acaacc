// The JNI bridge against a real JVM (OpenJDK), started once per process with -Xcheck:jni so that the JVM itself
// reports JNI calls made without checking for a pending exception (it writes those reports to stdout, so the
// tests that rely on them capture the process's stdout around the calls). Live local references are counted
// exactly through JVMTI: every JNI local reference is a root of the heap walk.
#include <jni.h>
#include <jvmti.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Utf.h"
#include "platform/host/HostInbox.h"
#include "platform/host/JniHost.h"

namespace rc {
namespace {

// Redirects fd 1 to a file while alive; text() returns what was written.
class StdoutCapture {
public:
  // Flushing first sends text that was already buffered to the real stdout. The redirect is made
  // on descriptor 1 itself, not on the stdout stream, so the JVM's own writes to fd 1 are caught
  // as well.
  StdoutCapture() {
    std::fflush(stdout);
    // The process id keeps test processes that run side by side apart. Two captures in one process
    // share this path, and "w+" empties it, so one must be stopped before the next is made.
    path_ = ::testing::TempDir() + "jni_stdout_" + std::to_string(::getpid()) + ".txt";
    file_ = std::fopen(path_.c_str(), "w+");
    saved_ = ::dup(1);
    ::dup2(::fileno(file_), 1);
  }
  // Restores stdout on the first call only; a later call just reads the file again. The destructor
  // relies on this, so a test left early by an ASSERT still gets its stdout back.
  std::string stop() {
    if (saved_ >= 0) {
      // Must happen while fd 1 still points at the file, or text held in the stdio buffer would
      // come out on the real stdout and be missing from the capture.
      std::fflush(stdout);
      ::dup2(saved_, 1);
      ::close(saved_);
      saved_ = -1;
      std::fclose(file_);
    }
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ~StdoutCapture() {
    stop();
    std::remove(path_.c_str());
  }

private:
  std::string path_;
  std::FILE* file_ = nullptr;
  // Duplicate of the original stdout while redirected, -1 once it has been put back.
  int saved_ = -1;
};

// Called by FollowReferences for each reference it reports; count is the user data pointer handed
// to that walk, a long owned by liveLocalReferences.
jint JNICALL countLocalRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong, jlong*,
                            jlong*, jint, void* count) {
  if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++*static_cast<long*>(count);
  return 0;  // roots only: no need to walk the heap
}

// Gives each test a registered activity, an inbox that the host delivers to and a log sink to
// read. The helpers make their JNI calls through env_, so they belong on the test's own thread.
class JniHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    Result<std::unique_ptr<JniHost>> started = JniHost::startDesktop(
        {RICOCHET_JNI_CLASSPATH, {"-Xcheck:jni", "-Xmx128m"}});
    ASSERT_TRUE(started) << "the JVM must start with the bridge and test jars: " << started.error().text();
    host_ = std::move(*started);
    env_ = static_cast<JNIEnv*>(host_->env());
    ASSERT_NE(env_, nullptr) << "the test thread is attached to the JVM";
    // Has to come before installActivity, which looks up its static method on this class.
    activityClass_ = env_->FindClass("ricochet/host/TestActivity");
    ASSERT_NE(activityClass_, nullptr) << "TestActivity is on the class path";
    activity_ = installActivity();
    inbox_ = std::make_shared<HostInbox>();
    host_->listen(inbox_);
    log_ = std::make_shared<MemoryLogSink>();
    Log::addSink(log_);
  }
  void TearDown() override {
    Log::removeSink(log_);
    // gtest runs TearDown even when an ASSERT ended SetUp early, so env_ can still be null here.
    if (env_) {
      // Checked before setActivity, because ordinary JNI calls may not be made while an exception
      // is pending.
      ASSERT_FALSE(env_->ExceptionCheck()) << "no Java exception may be left pending";
      // Unregisters this test's activity on the Java side, which would otherwise stay registered
      // in the JVM that later tests share.
      setActivity(nullptr);
    }
  }

  // Live JNI local references of every thread.
  long liveLocalReferences() {
    JavaVM* vm = nullptr;
    env_->GetJavaVM(&vm);
    jvmtiEnv* ti = nullptr;
    // Asking for a JVMTI version creates a new JVMTI environment on each call, which is why it is
    // disposed of at the end. The -1 returned on failure is what callers test for before they
    // trust a count.
    if (vm->GetEnv(reinterpret_cast<void**>(&ti), JVMTI_VERSION_1_2) != JNI_OK) {
      ADD_FAILURE() << "JVMTI is available";
      return -1;
    }
    jvmtiCapabilities caps{};
    caps.can_tag_objects = 1;
    EXPECT_EQ(ti->AddCapabilities(&caps), JVMTI_ERROR_NONE) << "the heap walk needs can_tag_objects";
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = &countLocalRoot;
    long count = 0;
    // No heap filter, no class filter and no starting object: the walk begins at the heap roots,
    // which is where JNI local references are reported.
    EXPECT_EQ(ti->FollowReferences(0, nullptr, nullptr, &callbacks, &count), JVMTI_ERROR_NONE) << "heap walk";
    ti->DisposeEnvironment();
    return count;
  }

  // The test's own JNI calls check for exceptions too, or -Xcheck:jni would report them.
  void check(const char* what) {
    if (env_->ExceptionCheck()) {
      // Prints the Java stack trace before the clear below discards the exception.
      env_->ExceptionDescribe();
      env_->ExceptionClear();
      ADD_FAILURE() << what << " threw";
    }
  }
  jobject installActivity() {
    jmethodID install = env_->GetStaticMethodID(activityClass_, "install", "()Lricochet/host/TestActivity;");
    jobject a = env_->CallStaticObjectMethod(activityClass_, install);
    check("TestActivity.install");
    return a;
  }
  // A null activity is allowed and leaves none registered, the state in which a host call fails
  // with NoHost.
  void setActivity(jobject activity) {
    jclass bridge = env_->FindClass("ricochet/host/HostBridge");
    jmethodID set = env_->GetStaticMethodID(bridge, "setActivity", "(Ljava/lang/Object;)V");
    env_->CallStaticVoidMethod(bridge, set, activity);
    check("HostBridge.setActivity");
    // The test thread runs native code and does not return to Java between calls, so local
    // references are not freed for it and have to be deleted by hand.
    env_->DeleteLocalRef(bridge);
  }
  // Java's own text, read as UTF-16 (GetStringUTFChars would give JNI's modified UTF-8).
  std::string toUtf8(jstring text) {
    // GetStringLength counts UTF-16 units, not characters: an emoji outside the BMP takes two.
    // GetStringRegion then copies exactly that many units, with nothing to release afterwards.
    std::u16string units(static_cast<size_t>(env_->GetStringLength(text)), u'\0');
    env_->GetStringRegion(text, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
  }
  std::string recordedCalls(jobject activity) {
    jmethodID calls = env_->GetMethodID(activityClass_, "calls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env_->CallObjectMethod(activity, calls));
    check("TestActivity.calls");
    std::string out = toUtf8(text);
    env_->DeleteLocalRef(text);
    return out;
  }
  void awaitAnswers() {
    jmethodID wait = env_->GetMethodID(activityClass_, "awaitAnswers", "()V");
    env_->CallVoidMethod(activity_, wait);
    check("waiting for the answer threads");
  }
  // Sends a message the way Java code does, through HostBridge. Any of the three texts may be
  // nullptr, which Java sees as null.
  void postFromJava(jstring object, jstring method, jstring value) {
    jclass bridge = env_->FindClass("ricochet/host/HostBridge");
    jmethodID post = env_->GetStaticMethodID(bridge, "post",
                                             "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    env_->CallStaticVoidMethod(bridge, post, object, method, value);
    check("HostBridge.post");
    env_->DeleteLocalRef(bridge);
  }
  // Builds the string from counted UTF-16 units, so empty text and even an unpaired surrogate
  // reach Java unchanged.
  jstring javaText(const std::u16string& s) {
    return env_->NewString(reinterpret_cast<const jchar*>(s.data()), static_cast<jsize>(s.size()));
  }

  std::unique_ptr<JniHost> host_;
  // Borrowed from host_. A JNIEnv is valid only on the thread it was obtained for.
  JNIEnv* env_ = nullptr;
  // This and activity_ are local references kept for the whole test, so liveLocalReferences counts
  // them too.
  jclass activityClass_ = nullptr;
  jobject activity_ = nullptr;
  std::shared_ptr<HostInbox> inbox_;
  std::shared_ptr<MemoryLogSink> log_;
};

TEST_F(JniHostTest, CallsTheActivitysVoidMethodsWithTheirTextArguments) {
  struct Case {
    std::string method;
    std::vector<std::string> args;
    std::string recorded;
  };
  // An empty argument list and a list holding one empty text are different calls: the second still
  // passes a string to Echo.
  const std::vector<Case> cases = {
      {"ShowADOnPlay", {}, "ShowADOnPlay()"},
      {"Echo", {"注销账号 😀 \"q\""}, "Echo(注销账号 😀 \"q\")"},
      {"Echo", {""}, "Echo()"},
      {"SetEmail", {"Quon_EmailButton", "setEmail", "a@b"}, "SetEmail(Quon_EmailButton,setEmail,a@b)"},
  };
  std::string expected;
  for (const Case& c : cases) {
    HostResult r = host_->call(c.method, c.args);
    EXPECT_TRUE(r.ok()) << c.method << " is implemented by the test activity: " << r.message;
    EXPECT_FALSE(env_->ExceptionCheck()) << "no exception after " << c.method;
    // Joins the records with newlines in call order, so the single comparison below catches a
    // lost, repeated or reordered call.
    expected += (expected.empty() ? "" : "\n") + c.recorded;
  }
  EXPECT_EQ(recordedCalls(activity_), expected) << "each call reached the activity once, arguments in order, "
                                                   "text intact (UTF-8 through UTF-16 and back)";
}

TEST_F(JniHostTest, MissingMethodsAndExceptionsAreFailuresWithTheExceptionCleared) {
  struct Case {
    std::string method;
    std::vector<std::string> args;
    HostFailure failure;
    std::string inMessage;
  };
  // The lookup signature follows from the argument count: one String per argument and a void
  // result. One argument to ShowADOnPlay therefore searches for (Ljava/lang/String;)V and finds
  // nothing. Malformed names, too many arguments and invalid UTF-8 form a separate group,
  // BadArguments.
  const std::vector<Case> cases = {
      {"ShowTestChaPing", {}, HostFailure::NoSuchMethod, "ShowTestChaPing()V"},
      {"ShowADOnPlay", {"one too many"}, HostFailure::NoSuchMethod, "(Ljava/lang/String;)V"},
      {"SetEmail", {"a", "b"}, HostFailure::NoSuchMethod, "SetEmail"},
      {"Counted", {}, HostFailure::NoSuchMethod, "Counted"},        // returns int, not void
      {"StaticShow", {}, HostFailure::NoSuchMethod, "StaticShow"},  // static, not the activity's own
      {"Crash", {}, HostFailure::Threw, "the ad network is down"},
      {"<init>", {}, HostFailure::BadArguments, "not a method name"},
      {"Echo(Ljava/lang/String;)V", {}, HostFailure::BadArguments, "not a method name"},
      {"SetEmail", {"a", "b", "c", "d"}, HostFailure::BadArguments, "at most 3"},
      {"Echo", {std::string("\xff\xfe", 2)}, HostFailure::BadArguments, "not UTF-8"},
  };
  StdoutCapture jvmOutput;
  for (const Case& c : cases) {
    HostResult r = host_->call(c.method, c.args);
    EXPECT_EQ(r.failure, c.failure) << c.method << " with " << c.args.size() << " argument(s): " << r.message;
    EXPECT_NE(r.message.find(c.inMessage), std::string::npos) << c.method << ": message says why: " << r.message;
    EXPECT_FALSE(env_->ExceptionCheck()) << "no exception is left pending after " << c.method;
  }
  // The game goes on: the bridge still works after every kind of failure.
  EXPECT_TRUE(host_->call("ShowOPPO", {}).ok()) << "a good call after the failures";
  // Stopped before the report is checked, so that a failure message about it goes to the real
  // stdout.
  std::string report = jvmOutput.stop();
  EXPECT_EQ(report.find("WARNING"), std::string::npos)
      << "-Xcheck:jni saw no JNI call made with an exception pending, nor a leak:\n"
      << report;
  EXPECT_EQ(recordedCalls(activity_), "Crash()\nShowOPPO()") << "only the thrower and the good call ran";
}

TEST_F(JniHostTest, LooksTheActivityUpAfreshForEveryCall) {
  EXPECT_TRUE(host_->call("ShowOPPO", {}).ok()) << "first activity";
  // Replaces the registered activity on the Java side only; host_ is not told, so it can notice
  // only by asking again.
  jobject second = installActivity();
  EXPECT_TRUE(host_->call("ShowADOnPlay", {}).ok()) << "second activity";
  EXPECT_EQ(recordedCalls(activity_), "ShowOPPO()") << "the first activity saw only the first call";
  EXPECT_EQ(recordedCalls(second), "ShowADOnPlay()") << "the replaced activity got the next call at once";

  setActivity(nullptr);
  HostResult none = host_->call("ShowOPPO", {});
  EXPECT_EQ(none.failure, HostFailure::NoHost) << "no activity registered: " << none.message;
}

// 10,000 calls of every kind, counted with JVMTI: a single kind of call that kept one local reference would
// leave 2,500 behind.
TEST_F(JniHostTest, TenThousandCallsLeakNoLocalReference) {
  // The baseline is not zero, since the fixture holds references of its own; the test compares
  // against it instead of expecting none.
  long before = liveLocalReferences();
  ASSERT_GE(before, 0) << "counting works";
  StdoutCapture jvmOutput;
  int wrongOutcomes = 0;
  for (int i = 0; i < 10000; ++i) {
    // Each branch runs 2,500 times: two kinds of call that succeed and two that fail, so the error
    // paths are measured as well. Outcomes are tallied so that a broken branch gives one failure,
    // not thousands.
    switch (i % 4) {
      case 0: wrongOutcomes += !host_->call("Echo", {"call " + std::to_string(i)}).ok(); break;
      case 1: wrongOutcomes += !host_->call("SetEmail", {"a", "b", "c"}).ok(); break;
      case 2: wrongOutcomes += host_->call("NoSuchThing", {"x", "y"}).ok(); break;
      case 3: wrongOutcomes += host_->call("Crash", {}).ok(); break;
    }
  }
  std::string report = jvmOutput.stop();
  EXPECT_EQ(wrongOutcomes, 0) << "every call gave its expected outcome";
  EXPECT_EQ(liveLocalReferences(), before) << "no local reference outlived its call";
  EXPECT_EQ(report.find("WARNING"), std::string::npos) << "no JNI misuse reported:\n" << report.substr(0, 2000);

  // The same two watches see real faults, so their silence above means something.
  jstring kept = env_->NewStringUTF("kept");
  // NewLocalRef makes a separate reference to the same object each time, and the count is per
  // reference: 1 for kept plus 4 here gives 5.
  for (int i = 0; i < 4; ++i) env_->NewLocalRef(kept);
  EXPECT_EQ(liveLocalReferences(), before + 5) << "five references kept on purpose are counted";
  // Reuses the file of the capture above, which has already been stopped and read.
  StdoutCapture misuse;
  jclass bridge = env_->FindClass("ricochet/host/HostBridge");
  jmethodID current = env_->GetStaticMethodID(bridge, "currentActivity", "()Ljava/lang/Object;");
  env_->CallStaticObjectMethod(bridge, current);
  // The JVM reports the missing check when the next JNI call is made, so this call has to come
  // before the capture stops.
  env_->NewStringUTF("called without checking for an exception first");
  EXPECT_NE(misuse.stop().find("WARNING"), std::string::npos) << "-Xcheck:jni reports an unchecked call";
  check("currentActivity");
}

TEST_F(JniHostTest, AnswersFromOtherJavaThreadsReachTheInbox) {
  EXPECT_TRUE(host_->call("ShowVideo", {"Quon_RewardManager", "RewardCallBack", ""}).ok()) << "video asked";
  // The answer is posted from another thread, so draining without this wait could find the inbox
  // still empty.
  awaitAnswers();
  std::vector<HostMessage> got = inbox_->drain();
  ASSERT_EQ(got.size(), 1u) << "one answer from the activity's answer thread";
  EXPECT_EQ(got[0], (HostMessage{"Quon_RewardManager", "RewardCallBack", ""})) << "the answer names what was asked";
}

TEST_F(JniHostTest, InboundTextsAreConvertedAndBadOnesIgnoredWithALogLine) {
  // 1,048,576 characters of three UTF-8 bytes each, then one of four bytes: 3,145,732 bytes are
  // expected on arrival.
  std::u16string longValue(1 << 20, u'字');
  longValue += u"\U0001F600";
  postFromJava(javaText(u"Quon_LogOutButton"), javaText(u"CleanPackageCallBack"), javaText(u""));
  postFromJava(javaText(u"对象"), javaText(u"M"), javaText(longValue));
  postFromJava(javaText(u"Obj"), javaText(u"M"), nullptr);
  postFromJava(javaText(u"Obj"), javaText(u"M"), javaText(std::u16string(1, char16_t(0xD800))));
  // A missing object or method leaves nowhere to deliver to, so this message and the next are
  // dropped, whereas the null value above is delivered as empty text.
  postFromJava(nullptr, javaText(u"M"), javaText(u"v"));
  postFromJava(javaText(u"Obj"), nullptr, javaText(u"v"));

  std::vector<HostMessage> got = inbox_->drain();
  // Six posts less the two without a name. ASSERT is used because the lines below index into the
  // result.
  ASSERT_EQ(got.size(), 4u) << "the four messages with an object and a method";
  EXPECT_EQ(got[0], (HostMessage{"Quon_LogOutButton", "CleanPackageCallBack", ""})) << "empty value kept";
  EXPECT_EQ(got[1].object, "对象") << "non-ASCII object names survive";
  EXPECT_EQ(got[1].value.size(), (1u << 20) * 3 + 4) << "a 1 Mi-character value arrives whole, as UTF-8";
  EXPECT_EQ(got[1].value.substr(got[1].value.size() - 4), "\U0001F600") << "a character outside the BMP is "
                                                                           "real UTF-8, not JNI's surrogates";
  EXPECT_EQ(got[2].value, "") << "a null value is the empty text";
  EXPECT_EQ(got[3].value, "\xEF\xBF\xBD") << "an unpaired surrogate becomes U+FFFD";
  EXPECT_EQ(log_->count("host message without an object or method name ignored"), 2)
      << "each nameless message is logged once";

  // The test keeps its own pointer to the inbox, which the drain above emptied, so a late message
  // that got through would show up as pending.
  host_->listen(nullptr);
  postFromJava(javaText(u"Obj"), javaText(u"M"), javaText(u"late"));
  EXPECT_EQ(inbox_->pending(), 0u) << "nothing is delivered with no game listening";
  EXPECT_TRUE(log_->contains("dropped: no game is listening")) << "and the drop is logged";
}

TEST_F(JniHostTest, ABurstFromManyJavaThreadsLosesNothing) {
  jmethodID burst = env_->GetStaticMethodID(activityClass_, "postBurst", "(Ljava/lang/String;Ljava/lang/String;II)V");
  // The arguments pass through C varargs, so the numbers are given as exact jint values to match
  // the two I's in the signature. The drain below relies on the burst being finished when this
  // call returns.
  env_->CallStaticVoidMethod(activityClass_, burst, javaText(u"Target"), javaText(u"Hit"), jint{8}, jint{1250});
  check("the burst");
  std::vector<HostMessage> got = inbox_->drain();
  ASSERT_EQ(got.size(), 10000u) << "8 threads x 1250 messages, none lost";
  // Next sequence number expected from each thread. A value such as "3:17" means message 17 of
  // thread 3 and must arrive when next[3] is 17; threads may interleave freely.
  std::vector<int> next(8, 0);
  for (const HostMessage& m : got) {
    size_t colon = m.value.find(':');
    ASSERT_NE(colon, std::string::npos) << "value " << m.value;
    int thread = std::stoi(m.value.substr(0, colon));
    ASSERT_EQ(std::stoi(m.value.substr(colon + 1)), next[thread]) << "each thread's messages keep their order";
    ++next[thread];
  }
}

}  // namespace
}  // namespace rc
