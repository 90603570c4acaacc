// Engine: finding objects and components.
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "platform/core/EngineDetail.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// Finding
// ---------------------------------------------------------------------------------------------------------
bool Engine::findable(const Component& c) const {
  return !c.destroyed_ && c.object_->live_ && !c.object_->pendingDestroy_ && c.object_->activeInHierarchy();
}

void Engine::forEachIndexed(std::type_index type, FindScope scope,
                            const std::function<bool(Component*)>& visit) const {
  auto it = index_.find(type);
  if (it == index_.end()) {
    // A type nobody indexed under (an unregistered base class): fall back to a scan of every component.
    for (bool survivors : {false, true}) {
      if (survivors && scope == FindScope::LoadedScenes) break;
      for (Component* c : components_)
        if (findable(*c) && isPersistent(c->object()) == survivors && visit(c)) return;
      for (Component* c : incoming_)
        if (findable(*c) && isPersistent(c->object()) == survivors && visit(c)) return;
    }
    return;
  }
  const auto& list = it->second;
  for (Component* c : list)
    if (findable(*c) && !isPersistent(c->object()) && visit(c)) return;
  if (scope == FindScope::LoadedScenes) return;
  for (Component* c : list)
    if (findable(*c) && isPersistent(c->object()) && visit(c)) return;
}

std::vector<SceneObject*> Engine::roots(FindScope scope) const {
  std::vector<SceneObject*> out;
  for (auto& s : scenes_)
    for (auto& r : s->roots_)
      if (!r->pendingDestroy_) out.push_back(r.get());
  if (scope == FindScope::All)
    for (auto& r : persistent_->roots_)
      if (!r->pendingDestroy_) out.push_back(r.get());
  return out;
}

namespace {
template <class Pred>
SceneObject* findInTree(SceneObject& o, Pred& pred) {
  if (!o.activeSelf() || o.pendingDestroy()) return nullptr;
  if (pred(o)) return &o;
  for (auto& ch : o.children())
    if (auto* f = findInTree(*ch, pred)) return f;
  return nullptr;
}
template <class Pred>
void findAllInTree(SceneObject& o, Pred& pred, std::vector<SceneObject*>& out) {
  if (!o.activeSelf() || o.pendingDestroy()) return;
  if (pred(o)) out.push_back(&o);
  for (auto& ch : o.children()) findAllInTree(*ch, pred, out);
}
}  // namespace

SceneObject* Engine::find(std::string_view name, FindScope scope) const {
  auto pred = [&](SceneObject& o) { return o.name() == name; };
  for (SceneObject* r : roots(scope))
    if (auto* f = findInTree(*r, pred)) return f;
  return nullptr;
}

SceneObject* Engine::findIncludingInactive(std::string_view name) const {
  std::function<SceneObject*(SceneObject&)> walk = [&](SceneObject& o) -> SceneObject* {
    if (o.pendingDestroy()) return nullptr;
    if (o.name() == name) return &o;
    for (auto& ch : o.children())
      if (auto* f = walk(*ch)) return f;
    return nullptr;
  };
  for (SceneObject* r : roots(FindScope::All))
    if (auto* f = walk(*r)) return f;
  return nullptr;
}

Component* Engine::findObjectOfType(std::type_index type, FindScope scope) const {
  if (!index_.count(type)) return nullptr;  // never indexed: nothing of that type was ever live
  Component* found = nullptr;
  forEachIndexed(type, scope, [&](Component* c) {
    found = c;
    return true;
  });
  return found;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  auto pred = [&](SceneObject& o) { return o.tag() == tag; };
  for (SceneObject* r : roots(FindScope::All))
    if (auto* f = findInTree(*r, pred)) return f;
  return nullptr;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto pred = [&](SceneObject& o) { return o.tag() == tag; };
  for (SceneObject* r : roots(FindScope::All)) findAllInTree(*r, pred, out);
  return out;
}

}  // namespace rc
