#include "platform/host/JniHost.h"

#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#ifndef __ANDROID__
#include <dlfcn.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Utf.h"
#include "platform/host/HostContract.h"
#include "platform/host/HostInbox.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace rc {

namespace {

// The bridge's members, by the names and signatures the host contract gives them (and R8 keeps).
const HostJavaMember* bridgeMember(std::string_view name) {
  for (const HostJavaMember& m : hostJavaMembers())
    if (m.member == name) return &m;
  return nullptr;
}

std::string jniClassName(std::string_view dotted) {
  std::string name(dotted);
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}
// The activity, its class, up to three strings, an exception, its class and its text: 16 leaves room to spare.
constexpr jint kCallFrame = 16;

// Where HostBridge.post delivers: the inbox of the connected host. Java threads read it at any time, so it is
// shared and guarded; a post racing the host's destruction still finds a live inbox or none.
std::mutex inboundMutex;
std::shared_ptr<HostInbox> inboundTarget;
const void* inboundOwner = nullptr;

std::string javaString(JNIEnv* env, jstring s) {
  if (!s) return {};
  jsize length = env->GetStringLength(s);
  std::u16string units(static_cast<size_t>(length), u'\0');
  if (length > 0) env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
  return utf16ToUtf8(units);
}

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
  std::u16string units = utf8ToUtf16(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// JNI looks names up in its "modified UTF-8": like UTF-8 except NUL and characters outside the BMP, which
// are written as two encoded surrogates.
std::string modifiedUtf8(std::string_view utf8) {
  std::string out;
  for (char16_t unit : utf8ToUtf16(utf8)) {
    if (unit != 0 && unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

// Every local reference made inside is released when it ends.
class LocalFrame {
public:
  LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {
    if (!ok_) env_->ExceptionClear();
  }
  ~LocalFrame() {
    if (ok_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool ok() const { return ok_; }

private:
  JNIEnv* env_;
  bool ok_;
};

// Takes the pending exception, clears it and returns its toString() (or a plain note if even that fails).
std::string takeException(JNIEnv* env) {
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  if (!thrown) return "unknown exception";
  jclass cls = env->GetObjectClass(thrown);
  jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
  if (!toString) {
    env->ExceptionClear();
    return "exception";
  }
  auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return "exception";
  }
  return javaString(env, text);
}

void JNICALL nativePost(JNIEnv* env, jclass, jstring object, jstring method, jstring value) {
  if (!object || !method) {
    Log::warning("host message without an object or method name ignored");
    return;
  }
  HostMessage message{javaString(env, object), javaString(env, method), javaString(env, value)};
  std::shared_ptr<HostInbox> target;
  {
    std::lock_guard lock(inboundMutex);
    target = inboundTarget;
  }
  if (!target) {
    Log::warning("host message " + message.method + " for '" + message.object + "' dropped: no game is listening");
    return;
  }
  target->post(std::move(message));
}

#ifndef __ANDROID__
// The desktop loads libjvm only when it starts a JVM, so the game and its other tests never map the JVM (nor
// need it installed to run).
using GetCreatedVMs = jint (*)(JavaVM**, jsize, jsize*);
using CreateVM = jint (*)(JavaVM**, void**, void*);
struct JvmLibrary {
  GetCreatedVMs getCreated = nullptr;
  CreateVM create = nullptr;
  std::string error;
};

const JvmLibrary& jvmLibrary() {
  static const JvmLibrary lib = [] {
    JvmLibrary l;
    std::vector<std::string> candidates;
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
      candidates.push_back(std::string(home) + "/lib/server/libjvm.so");
#ifdef RICOCHET_LIBJVM
    candidates.push_back(RICOCHET_LIBJVM);
#endif
    candidates.push_back("libjvm.so");
    for (const std::string& path : candidates) {
      // Never closed: a JVM cannot be unloaded from a process.
      void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
      if (!handle) {
        l.error += (l.error.empty() ? "" : "; ") + std::string(dlerror());
        continue;
      }
      l.getCreated = reinterpret_cast<GetCreatedVMs>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
      l.create = reinterpret_cast<CreateVM>(dlsym(handle, "JNI_CreateJavaVM"));
      if (l.getCreated && l.create) return l;
      l.error += "; " + path + " lacks the JNI invocation functions";
    }
    l.getCreated = nullptr;
    l.create = nullptr;
    return l;
  }();
  return lib;
}
#endif

}  // namespace

struct JniHost::Impl {
  JavaVM* vm = nullptr;
  jclass bridge = nullptr;  // global reference to HostBridge (a class, not the activity)
  jmethodID currentActivity = nullptr;

  JNIEnv* env() const {
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
      // A thread that calls the host stays attached: attaching is costly and the engine's threads live long.
      if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    } else if (got != JNI_OK) {
      return nullptr;
    }
    return env;
  }

  // The current activity as a local reference, or null; `thrown` gets the text of an exception the lookup
  // threw (cleared).
  jobject activity(JNIEnv* env, std::string& thrown) const {
#ifdef __ANDROID__
    jobject a = static_cast<jobject>(SDL_AndroidGetActivity());
#else
    jobject a = env->CallStaticObjectMethod(bridge, currentActivity);
#endif
    if (env->ExceptionCheck()) {
      thrown = takeException(env);
      return nullptr;
    }
    return a;
  }

  // Finds HostBridge and registers its native entry point. Returns "" or what went wrong.
  std::string bind(JNIEnv* env) {
    LocalFrame frame(env, 8);
    const HostJavaMember* postEntry = bridgeMember("post");
    const HostJavaMember* current = bridgeMember("currentActivity");
    if (!postEntry || !current)
      return "the host contract (HostContract.inc) lacks HostBridge's post or currentActivity";
    const std::string bridgeClass = jniClassName(postEntry->className);
    jclass cls = env->FindClass(bridgeClass.c_str());
    if (!cls) return "class " + bridgeClass + " not found: " + takeException(env);
    bridge = static_cast<jclass>(env->NewGlobalRef(cls));
#ifndef __ANDROID__
    currentActivity = env->GetStaticMethodID(cls, std::string(current->member).c_str(),
                                             std::string(current->signature).c_str());
    if (!currentActivity) return "HostBridge.currentActivity() not found: " + takeException(env);
#endif
    const std::string postName(postEntry->member), postSignature(postEntry->signature);
    JNINativeMethod post{const_cast<char*>(postName.c_str()), const_cast<char*>(postSignature.c_str()),
                         reinterpret_cast<void*>(&nativePost)};
    if (env->RegisterNatives(cls, &post, 1) != JNI_OK) return "HostBridge.post not registered: " + takeException(env);
    return {};
  }

  ~Impl() {
    if (!bridge) return;
    if (JNIEnv* e = env()) e->DeleteGlobalRef(bridge);
  }
};

JniHost::JniHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

JniHost::~JniHost() {
  std::lock_guard lock(inboundMutex);
  if (inboundOwner == this) {
    inboundTarget.reset();
    inboundOwner = nullptr;
  }
}

std::string JniHost::defaultClassPath() {
#ifdef RICOCHET_HOST_JAR
  return RICOCHET_HOST_JAR;
#else
  return {};
#endif
}

Result<std::unique_ptr<JniHost>> JniHost::startDesktop(const JvmOptions& options) {
#ifdef __ANDROID__
  (void)options;
  return Error("on Android the app's own JVM is used: startAndroid");
#else
  const JvmLibrary& lib = jvmLibrary();
  if (!lib.create) return Error("libjvm not found: " + lib.error);
  auto impl = std::make_unique<Impl>();
  jsize count = 0;
  if (lib.getCreated(&impl->vm, 1, &count) != JNI_OK || count == 0) {
    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + options.classPath);
    texts.insert(texts.end(), options.options.begin(), options.options.end());
    std::vector<JavaVMOption> jvmOptions(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) jvmOptions[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    jint made = lib.create(&impl->vm, reinterpret_cast<void**>(&env), &args);
    if (made != JNI_OK) return Error("the JVM did not start (JNI error " + std::to_string(made) + ")").withCode(made);
  }
  JNIEnv* env = impl->env();
  if (!env) return Error("this thread cannot attach to the JVM");
  if (std::string unbound = impl->bind(env); !unbound.empty()) return Error(std::move(unbound));
  return std::unique_ptr<JniHost>(new JniHost(std::move(impl)));
#endif
}

#ifdef __ANDROID__
Result<std::unique_ptr<JniHost>> JniHost::startAndroid() {
  auto impl = std::make_unique<Impl>();
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  if (!env || env->GetJavaVM(&impl->vm) != JNI_OK) return Error("no JVM on this thread");
  // FindClass on SDL's main thread (a Java thread) sees the app's classes.
  if (std::string unbound = impl->bind(env); !unbound.empty()) return Error(std::move(unbound));
  return std::unique_ptr<JniHost>(new JniHost(std::move(impl)));
}
#endif

void* JniHost::env() const { return impl_->env(); }

void JniHost::connect(Engine&, const std::shared_ptr<HostInbox>& inbox) { listen(inbox); }

void JniHost::listen(const std::shared_ptr<HostInbox>& inbox) {
  std::lock_guard lock(inboundMutex);
  inboundTarget = inbox;
  inboundOwner = inbox ? this : nullptr;
}

HostResult JniHost::call(std::string_view method, std::vector<std::string> args) {
  if (HostResult bad = checkHostCall(method, args); !bad) return bad;
  JNIEnv* env = impl_->env();
  if (!env) return HostResult::fail(HostFailure::NoHost, "this thread cannot attach to the JVM");
  if (env->ExceptionCheck()) {
    // Not ours, but a JNI call with an exception pending is undefined: report it and go on clean.
    Log::warning("host: an exception was pending before calling " + std::string(method) + ": " + takeException(env));
  }

  LocalFrame frame(env, kCallFrame);
  if (!frame.ok()) return HostResult::fail(HostFailure::Threw, "out of JVM memory calling " + std::string(method));

  std::string thrown;
  jobject activity = impl_->activity(env, thrown);
  if (!thrown.empty())
    return HostResult::fail(HostFailure::Threw,
                            "looking up the activity for " + std::string(method) + " threw " + thrown);
  if (!activity) return HostResult::fail(HostFailure::NoHost, "no host activity for " + std::string(method));

  std::string signature = "(";
  for (size_t i = 0; i < args.size(); ++i) signature += "Ljava/lang/String;";
  signature += ")V";
  jclass cls = env->GetObjectClass(activity);
  jmethodID id = env->GetMethodID(cls, modifiedUtf8(method).c_str(), signature.c_str());
  if (!id) {
    env->ExceptionClear();  // NoSuchMethodError
    return HostResult::fail(HostFailure::NoSuchMethod,
                            "the host activity has no void " + std::string(method) + signature);
  }

  jvalue argv[kMaxHostArgs] = {};
  for (size_t i = 0; i < args.size(); ++i) {
    argv[i].l = newJavaString(env, args[i]);
    if (!argv[i].l)
      return HostResult::fail(HostFailure::Threw, "argument " + std::to_string(i + 1) + " of " + std::string(method) +
                                                      ": " + takeException(env));
  }
  env->CallVoidMethodA(activity, id, argv);
  if (env->ExceptionCheck())
    return HostResult::fail(HostFailure::Threw, std::string(method) + " threw " + takeException(env));
  return HostResult::success();
}

}  // namespace rc
