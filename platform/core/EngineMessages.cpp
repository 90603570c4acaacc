// Engine: messages by name.
#include "platform/core/Engine.h"

#include "platform/core/EngineDetail.h"
#include "platform/core/Log.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// Messages by name
// ---------------------------------------------------------------------------------------------------------
int EngineDetail::sendMessage(std::string_view objectName, std::string_view method, const std::string& value) {
  // find skips inactive objects and those awaiting destroy, and returns the first match, so when
  // several objects share a name only one of them gets the message.
  SceneObject* o = find(objectName);
  if (!o) {
    Log::warning("message '" + std::string(method) + "': no active object named '" + std::string(objectName) + "'");
    return 0;
  }
  return sendMessage(*o, method, value);
}

// Returns how many calls guarded reported as done, so a recipient whose call fails is not counted
// and the remaining ones still get theirs.
int EngineDetail::sendMessage(SceneObject& object, std::string_view method, const std::string& value) {
  // Recipients are fixed before the first call; one destroyed by an earlier recipient is skipped.
  struct Target {
    Component* c;
    std::weak_ptr<char> life;
    const MessageInfo* m;
    const TypeInfo* t;
  };
  std::vector<Target> targets;
  for (auto& c : object.components_) {
    if (c->destroyed_) continue;
    const TypeInfo* t = types_.typeOf(*c);
    if (!t) continue;
    // A component of an unregistered type, or whose type has no such message, is passed over. The
    // lifetime is watched now because c is a raw pointer and an earlier recipient's call may free
    // it.
    if (const MessageInfo* m = t->message(method)) targets.push_back({c.get(), c->lifetime_.watch(), m, t});
  }
  if (targets.empty()) {
    Log::warning("message '" + std::string(method) + "': nothing on '" + object.name() + "' receives it");
    return 0;
  }
  int delivered = 0;
  for (auto& tg : targets) {
    // The lifetime is tested first: reading destroyed_ through a freed component would touch dead
    // memory.
    if (tg.life.expired() || tg.c->destroyed_) continue;
    void* self = tg.t->self(*tg.c);
    if (guarded(*tg.c, tg.m->name.c_str(), [&] { tg.m->call(self, value); })) ++delivered;
  }
  return delivered;
}

}  // namespace rc
