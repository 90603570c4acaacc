#pragma once
// JniHost: the real host activity, reached over JNI.
//
// Every call looks the current activity up afresh and releases every local reference it made before it
// returns (one JNI local frame per call): no handle to the activity is held between calls. The method is the
// activity's void instance method of that name taking as many java.lang.String as there are arguments,
// `(Ljava/lang/String;...)V`. A missing method or a Java exception becomes a failure, with the exception
// cleared, so the JVM is always left with no pending exception.
//
// Where the activity comes from:
//   Android  SDL_AndroidGetActivity(), in the JVM that started the app.
//   desktop  ricochet.host.HostBridge.currentActivity(), in a JVM this process starts (startDesktop) with the
//            jar built from java/ on its class path; the activity is whatever Java code registered there.
// Inbound: Java calls the static native ricochet.host.HostBridge.post(object, method, value) from any thread;
// it lands in the inbox of the connected JniHost (the most recently connected one), or is logged and dropped
// when none is connected.
//
// call() may run on any thread (it attaches the thread to the JVM if needed), but the engine calls it on the
// main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/host/Host.h"

namespace rc {

struct JvmOptions {
  // Class path of the JVM: must hold the HostBridge class (the jar built from java/) and the activity.
  std::string classPath;
  // Further JVM options ("-Xcheck:jni", "-Xmx64m", "-Dkey=value").
  std::vector<std::string> options;
};

class JniHost : public Host {
public:
  ~JniHost() override;

  // Desktop: starts this process's JVM with `options` (a process can start only one JVM: a second start
  // reuses the running one, whose options then stay as they were) and binds to it. Fails when the JVM cannot
  // be started or the HostBridge class is not on the class path.
  static Result<std::unique_ptr<JniHost>> startDesktop(const JvmOptions& options);
  // The jar built from java/ in this build tree, or "" when the build has no Java.
  static std::string defaultClassPath();
#ifdef __ANDROID__
  // Android: binds to the JVM that runs the app; the activity comes from SDL. Call on SDL's main thread.
  static Result<std::unique_ptr<JniHost>> startAndroid();
#endif

  HostResult call(std::string_view method, std::vector<std::string> args) override;
  void connect(Engine& engine, const std::shared_ptr<HostInbox>& inbox) override;
  // Makes `inbox` the target of HostBridge.post (connect does this); null stops delivery.
  void listen(const std::shared_ptr<HostInbox>& inbox);

  // The JVM's JNIEnv* for the calling thread (attached if needed), as void* so this header needs no jni.h.
  void* env() const;

  struct Impl;

private:
  explicit JniHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rc
