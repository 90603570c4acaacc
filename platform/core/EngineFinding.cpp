// Engine: finding objects and components.
#include "platform/core/Engine.h"

#include "platform/core/EngineDetail.h"
#include "platform/core/Log.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// Finding
// ---------------------------------------------------------------------------------------------------------
bool EngineDetail::findable(const Component& c) const {
  return !c.destroyed_ && c.object_->live_ && !c.object_->pendingDestroy_ && c.object_->activeInHierarchy();
}

bool EngineDetail::visitList(const std::vector<Component*>& list, bool survivors, bool isType,
                             FunctionRef<bool(Component*, bool)> visit, bool* otherSeen) const {
  // By index, with the length taken first: a visitor may create components (they join the lists and are left
  // for the next visit), and no list is copied.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (isPersistent(c->object()) != survivors) {
      if (otherSeen) *otherSeen = true;
      continue;
    }
    if (findable(*c) && visit(c, isType)) return true;
  }
  return false;
}

void EngineDetail::clearLookups() const {
  if (lookupCount_ == 0) return;
  lookups_.fill(Lookup{});
  lookupCount_ = 0;
}

void EngineDetail::forEachIndexed(const std::type_info& type, bool (*is)(const Component*), FindScope scope,
                                  FunctionRef<bool(Component*, bool)> visit) const {
  // The type's list, found by the type id's address among those asked since the last join (an
  // std::type_index hashes and compares type names); a miss goes to the index.
  const std::vector<Component*>* list = nullptr;
  bool absent = false, known = false;
  size_t slot = (reinterpret_cast<uintptr_t>(&type) >> 4) % kLookupSlots;
  for (size_t probes = 0; probes < kLookupSlots; ++probes, slot = (slot + 1) % kLookupSlots) {
    const Lookup& l = lookups_[slot];
    if (!l.type) break;  // not asked for since the last join: `slot` is where it goes
    if (l.type == &type) {
      list = l.list;
      absent = !list;
      known = true;
      break;
    }
  }
  auto remember = [&](const std::vector<Component*>* found) {
    if (lookupCount_ >= kLookupSlots * 3 / 4 || lookups_[slot].type) return;
    lookups_[slot] = {&type, found};
    ++lookupCount_;
  };
  if (!known) {
    auto it = index_.find(std::type_index(type));
    if (it != index_.end()) {
      list = &it->second;
      remember(list);
    } else {
      // A type nobody indexed under (an unregistered base class, or a registered type of which nothing is
      // live): absent when no live component is one (remembered until the next join), else scanned for.
      auto has = [&](const std::vector<Component*>& all) { return std::any_of(all.begin(), all.end(), is); };
      absent = !has(components_) && !has(incoming_);
      if (absent) remember(nullptr);
    }
  }
  if (absent) return;
  if (!list) {
    for (bool survivors : {false, true}) {
      if (survivors && scope == FindScope::LoadedScenes) break;
      if (visitList(components_, survivors, false, visit) || visitList(incoming_, survivors, false, visit)) return;
    }
    return;
  }
  // The level's components, then the survivors' (a second pass only when the list holds any).
  bool survivorsSeen = false;
  if (visitList(*list, false, true, visit, &survivorsSeen) || scope == FindScope::LoadedScenes || !survivorsSeen)
    return;
  visitList(*list, true, true, visit);
}

std::vector<SceneObject*> EngineDetail::roots(FindScope scope) const {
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

SceneObject* EngineDetail::find(std::string_view name, FindScope scope) const {
  auto pred = [&](SceneObject& o) { return o.name() == name; };
  for (SceneObject* r : roots(scope))
    if (auto* f = findInTree(*r, pred)) return f;
  return nullptr;
}

SceneObject* EngineDetail::findIncludingInactive(std::string_view name) const {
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

Component* EngineDetail::findObjectOfType(std::type_index type, FindScope scope) const {
  auto it = index_.find(type);
  if (it == index_.end()) return nullptr;  // never indexed: nothing of that type was ever live
  Component* found = nullptr;
  auto first = [&](Component* c, bool) {
    found = c;
    return true;
  };
  bool survivorsSeen = false;
  if (!visitList(it->second, false, true, first, &survivorsSeen) && scope == FindScope::All && survivorsSeen)
    visitList(it->second, true, true, first);
  return found;
}

SceneObject* EngineDetail::findWithTag(std::string_view tag) const {
  auto pred = [&](SceneObject& o) { return o.tag() == tag; };
  for (SceneObject* r : roots(FindScope::All))
    if (auto* f = findInTree(*r, pred)) return f;
  return nullptr;
}

std::vector<SceneObject*> EngineDetail::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  auto pred = [&](SceneObject& o) { return o.tag() == tag; };
  for (SceneObject* r : roots(FindScope::All)) findAllInTree(*r, pred, out);
  return out;
}

}  // namespace rc
