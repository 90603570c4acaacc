// Inbound host messages, delivered through the host service's inbox to a loaded scene exactly as the host's
// answers arrive: any object of the scene (active or not, template copies and survivors included), any
// operation a type of its components registered — or any name at all — and any value. Whatever arrives, the
// game logs or acts and goes on.
//
// Input: a byte choosing the scene of the build list, then messages of [target (2 bytes)] [value length]
// [value]; one target in eight names an arbitrary method, its name taken from the value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzWorld.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/host/HostService.h"

using rc::fuzz::FuzzWorld;

namespace {

using Target = std::pair<std::string, std::string>;  // object name, operation

void collect(rc::Engine& engine, const rc::SceneObject& o, std::vector<Target>& out) {
  for (const auto& c : o.components()) {
    const rc::TypeInfo* t = engine.types().typeOf(*c);
    if (!t) continue;
    std::vector<const rc::TypeInfo*> chain{t};
    for (const auto& base : t->bases)
      if (const rc::TypeInfo* b = engine.types().find(base)) chain.push_back(b);
    for (const rc::TypeInfo* type : chain)
      for (const auto& m : type->messages) out.emplace_back(o.name(), m.name);
  }
  for (const auto& child : o.children()) collect(engine, *child, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto engine = FuzzWorld::engine(FuzzWorld::shippedAssets());
  const int scenes = static_cast<int>(engine->project().scenes.size());
  if (scenes <= 0 || !engine->loadSceneNow(engine->project().scene(data[0] % scenes)->name)) return 0;
  FuzzWorld::run(*engine, 2);
  std::vector<Target> targets;
  for (rc::SceneObject* root : engine->roots(rc::FindScope::All)) collect(*engine, *root, targets);

  rc::HostInbox& inbox = engine->service<rc::HostService>()->inbox();
  std::vector<std::string> names;  // every object's name, for arbitrary methods
  for (const auto& t : targets) names.push_back(t.first);
  size_t at = 1;
  int posted = 0;
  while (at + 3 <= size) {
    const size_t pick = (size_t{data[at]} << 8) | data[at + 1];
    const size_t length = data[at + 2];
    at += 3;
    const std::string value(reinterpret_cast<const char*>(data + at), std::min(length, size - at));
    at += value.size();
    if (!targets.empty() && pick % 8 != 0) {
      const Target& t = targets[(pick / 8) % targets.size()];
      inbox.post(t.first, t.second, value);
    } else {
      inbox.post(names.empty() ? std::string("GameManager") : names[pick % names.size()], value, value);
    }
    if (++posted % 3 == 0) engine->frame(1.0f / 60);
  }
  FuzzWorld::run(*engine, 30);
  return 0;
}
