// Engine: the object graph and the component lifecycle (awake, enable, start queue, destroy, teardown).
#include "platform/core/Engine.h"

#include "platform/core/EngineDetail.h"
#include "platform/core/Log.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------------------
void EngineDetail::awakeAndEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    // Set before the hook runs, so an awake that switches its own component or object off and on
    // does not wake it a second time.
    c.awoken_ = true;
    guarded(c, "awake", [&] { c.awake(); });
  }
  // awake may have switched things off again.
  if (c.destroyed_ || !c.enabled_ || !c.object_->activeInHierarchy() || c.enabledCalled_) return;
  // Pairs each onEnable with one onDisable. It is set before the hook, so a nested call from
  // inside onEnable stops at the test above.
  c.enabledCalled_ = true;
  guarded(c, "onEnable", [&] { c.onEnable(); });
  // start waits for runPendingStarts. queueStart ignores a component already started or queued, so
  // enabling it again never starts it twice.
  queueStart(c);
}

void EngineDetail::disableComponent(Component& c) {
  // Without a preceding onEnable there is nothing to undo, which makes repeated calls harmless.
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  guarded(c, "onDisable", [&] { c.onDisable(); });
}

// Gives the component its place in pass order. The sequence counter is shared with objects and
// delayed calls, so numbers rise but have gaps within one kind.
void EngineDetail::number(Component& c) {
  c.sequence_ = ++sequenceCounter_;
  if (const TypeInfo* t = types_.typeOf(c)) {
    c.executionOrder_ = t->executionOrder;
    c.frameHooks_ = t->frameHooks;
  }
}

void EngineDetail::joinLive(Component& c) {
  // Listed under each type of its chain, so a lookup by a registered base finds it too.
  // teardownComponent walks the same chain to take it out.
  for (auto t : types_.chain(std::type_index(typeid(c)))) index_[t].push_back(&c);
  incoming_.push_back(&c);
  clearLookups();  // its type may have no list yet, or be remembered as absent
}

void EngineDetail::componentAttached(Component& c) {
  number(c);
  SceneObject& o = *c.object_;
  if (!o.live_) return;  // built for a template or a scene being loaded: bringLive does the rest
  joinLive(c);
  // On an inactive object awake is put off until activateTree reaches the component.
  if (o.activeInHierarchy()) awakeAndEnable(c);
}

void EngineDetail::componentEnabledChanged(Component& c) {
  // Under an inactive object the flag alone changes; activateTree acts on it later through
  // awakeAndEnable. Disabling here leaves routines running, unlike deactivating the object.
  if (c.destroyed_ || !c.object_->activeInHierarchy()) return;
  if (c.enabled_) awakeAndEnable(c);
  else disableComponent(c);
}

void EngineDetail::objectActivationChanged(SceneObject& object, bool wasActive) {
  // Compares effective states: switching on an object under an inactive parent gives false before
  // and after, so no hook runs.
  bool now = object.activeInHierarchy();
  if (now != wasActive) activateTree(object, now);
}

void EngineDetail::activateTree(SceneObject& object, bool becameActive) {
  // Only descendants whose own flag is on change state with their ancestor.
  std::vector<Component*> comps;
  for (auto& c : object.components_) comps.push_back(c.get());
  // Hooks may add, remove or free components, so the walk uses a copy with watched lifetimes
  // instead of the live list.
  std::vector<std::pair<Component*, std::weak_ptr<char>>> guardedComps;
  for (Component* c : comps) guardedComps.emplace_back(c, c->lifetime_.watch());
  for (auto& [c, life] : guardedComps) {
    if (life.expired() || c->destroyed_) continue;
    if (becameActive) {
      // Asked again for each component, since an earlier one's hook may have switched the object
      // off.
      if (object.activeInHierarchy()) awakeAndEnable(*c);
    } else {
      disableComponent(*c);
      stopRoutines(*c);
    }
  }
  // Collected after the components' hooks, so children they added are included.
  std::vector<std::pair<SceneObject*, std::weak_ptr<char>>> kids;
  for (auto& ch : object.children_) kids.emplace_back(ch.get(), ch->lifetime_.watch());
  for (auto& [ch, life] : kids)
    if (!life.expired() && ch->active_) activateTree(*ch, becameActive);
}

void EngineDetail::bringLive(SceneObject& root) { bringLive(std::vector<SceneObject*>{&root}); }

// Works in two phases: every tree is marked live, indexed and numbered before the first awake, so
// an awake can already look up components from any of the roots.
void EngineDetail::bringLive(const std::vector<SceneObject*>& roots) {
  std::vector<Component*> order;
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.live_ = true;
    for (auto& c : o.components_) {
      number(*c);  // again, so that sequences follow scene order
      joinLive(*c);
      order.push_back(c.get());
    }
    for (auto& ch : o.children_) mark(*ch);
  };
  for (SceneObject* root : roots) mark(*root);
  // Object order, except that a type with an earlier execution order wakes first.
  std::stable_sort(order.begin(), order.end(),
                   [](const Component* a, const Component* b) { return a->executionOrder_ < b->executionOrder_; });
  // With execution orders 0, -10, 0 in scene order, the second component wakes first, then the
  // first, then the third. Lifetimes are watched before any awake can free a later entry.
  std::vector<std::weak_ptr<char>> lives;
  for (Component* c : order) lives.push_back(c->lifetime_.watch());
  for (size_t i = 0; i < order.size(); ++i) {
    if (lives[i].expired()) continue;
    Component* c = order[i];
    if (!c->destroyed_ && c->object_->activeInHierarchy()) awakeAndEnable(*c);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------------------
SceneObject& EngineDetail::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(engine_, std::move(name));
  obj->sequence_ = ++sequenceCounter_;
  SceneObject& ref = adopt(std::move(obj), parent);
  // A child of a template or of a scene still being built stays out of the live set until
  // bringLive.
  if (!parent || parent->live_) ref.live_ = true;
  return ref;
}

// Takes ownership; the reference stays valid because only the pointer moves. Only a root is given
// scene_ here, a child just its parent.
SceneObject& EngineDetail::adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
  SceneObject& ref = *object;
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    ref.scene_ = activeScene();
    ref.scene_->roots_.push_back(std::move(object));
  }
  return ref;
}

void EngineDetail::destroy(SceneObject& object, double seconds) {
  if (seconds > 0) {
    auto call = std::make_unique<DelayedCall>();
    call->life = object.lifetime_.watch();
    // Due in scaled game time: asked at 12.0 with 1.5 seconds, it falls due at 13.5, and a time
    // scale of 0 holds it back.
    call->due = clock_.time_ + seconds;
    call->sequence = ++sequenceCounter_;
    SceneObject* target = &object;
    call->fn = [this, target] { destroy(*target); };
    delayed_.push_back(std::move(call));
    return;
  }
  // Also true for a descendant of an object already marked, so it is not queued on its own.
  if (object.pendingDestroy_) return;
  if (!object.live_ && builtOffline(object)) {
    // An object in a scene still being built is freed on the spot, with no onDisable or onDestroy;
    // the reference is dead afterwards.
    freeObject(object);
    return;
  }
  if (!object.live_) {
    Log::warning("destroy: '" + object.name() + "' is a template or not in a scene; ignored");
    return;
  }
  std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
    o.pendingDestroy_ = true;
    for (auto& ch : o.children_) mark(*ch);
  };
  mark(object);
  // Only the top object is queued; teardown reaches its descendants. Memory and hooks wait for
  // flushDestroys.
  pendingDestroy_.emplace_back(&object, object.lifetime_.watch());
}

void EngineDetail::destroy(Component& component) {
  if (component.destroyed_) return;
  if (!component.object_->live_) {
    if (!builtOffline(*component.object_)) return;
    component.destroyed_ = true;
    component.lifetime_.end();
    std::erase_if(component.object_->components_, [&](const auto& p) { return p.get() == &component; });
    return;
  }
  // A component carries no pending mark of its own, so the queue is searched to keep a second
  // request out.
  for (auto& [c, life] : pendingComponentDestroy_)
    if (c == &component) return;
  pendingComponentDestroy_.emplace_back(&component, component.lifetime_.watch());
}

bool EngineDetail::builtOffline(const SceneObject& object) const {
  // Template roots have neither a scene nor a parent; a built scene's roots know their scene.
  const SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  return !root->live_ && root->scene_ != nullptr;
}

// Runs the closing hooks and drops the component from the index, but frees nothing: compactLists
// and flushDestroys do the rest.
void EngineDetail::teardownComponent(Component& c) {
  if (c.destroyed_) return;
  disableComponent(c);
  // A component that never woke gets no onDestroy. destroyed_ is set only after the hook, so the
  // component still counts as alive while it runs.
  if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
  c.destroyed_ = true;
  stopRoutines(c);
  cancelInvoke(c, {});
  for (auto t : types_.chain(std::type_index(typeid(c)))) {
    auto it = index_.find(t);
    if (it != index_.end()) std::erase(it->second, &c);
  }
}

void EngineDetail::teardown(SceneObject& object) {
  // Children first, so a parent's onDestroy can still rely on nothing below it being half-alive.
  std::vector<SceneObject*> kids;
  for (auto& ch : object.children_) kids.push_back(ch.get());
  for (SceneObject* ch : kids) teardown(*ch);
  // Set again here for children attached after destroy marked the tree.
  object.pendingDestroy_ = true;
  std::vector<Component*> comps;
  for (auto& c : object.components_) comps.push_back(c.get());
  for (Component* c : comps) teardownComponent(*c);
}

// Must run before the memory goes, since these lists hold raw pointers and the predicate reads
// destroyed_ through them.
void EngineDetail::compactLists() {
  auto dead = [](Component* c) { return c->destroyed_; };
  std::erase_if(components_, dead);
  std::erase_if(incoming_, dead);
  std::erase_if(startQueue_, dead);
  rebuildHookLists();
  for (auto& r : routines_)
    if (r->owner && r->owner->destroyed_) r->stopped = true;
  // A routine that is running right now is only marked stopped and stays in the list until a later
  // compaction.
  std::erase_if(routines_, [](const auto& r) { return r->stopped && !r->running; });
}

void EngineDetail::freeObject(SceneObject& object) {
  // Lifetimes end before memory goes, so every Ref reads empty from here on.
  std::function<void(SceneObject&)> end = [&](SceneObject& o) {
    for (auto& ch : o.children_) end(*ch);
    for (auto& c : o.components_) c->lifetime_.end();
    o.lifetime_.end();
    o.live_ = false;
  };
  end(object);
  // The owning list is the parent's children, else the scene's roots, else the templates.
  auto& from = object.parent_ ? object.parent_->children_ : (object.scene_ ? object.scene_->roots_ : templates_);
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != from.end()) from.erase(it);  // frees the subtree
}

void EngineDetail::flushDestroys() {
  if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
  std::vector<std::pair<SceneObject*, std::weak_ptr<char>>> doomed;
  std::vector<std::pair<Component*, std::weak_ptr<char>>> doomedComponents;
  // Callbacks may destroy more; keep going until nothing new is asked.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Emptied into locals, so requests made by the hooks below land in fresh queues and are taken
    // in the next round.
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& [c, life] : comps) {
      if (life.expired() || c->destroyed_) continue;
      // A component queued both by itself and through its object is torn down once: destroyed_
      // makes the second teardown return.
      teardownComponent(*c);
      doomedComponents.emplace_back(c, life);
    }
    for (auto& entry : objects) {
      if (entry.second.expired()) continue;
      teardown(*entry.first);
      doomed.push_back(entry);
    }
  }
  // Comes after the last hook and before the first free, so no list still points at a component
  // about to go.
  compactLists();
  for (auto& entry : doomedComponents) {
    if (entry.second.expired()) continue;
    Component* c = entry.first;
    auto& list = c->object_->components_;
    c->lifetime_.end();
    std::erase_if(list, [c](const auto& p) { return p.get() == c; });
  }
  // A doomed object inside a subtree freed before it is already gone: its lifetime tells.
  for (auto& [o, life] : doomed)
    if (!life.expired()) freeObject(*o);
}

void EngineDetail::keepAcrossLoads(SceneObject& object) {
  // The whole tree moves, even when asked for a child. A root without a scene, or one already
  // persistent, is left alone.
  SceneObject& root = object.root();
  if (root.scene_ == persistent_.get() || !root.scene_) return;
  auto& from = root.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &root; });
  if (it == from.end()) return;
  // Ownership is taken out before the emptied slot is erased, so the tree is not freed and
  // pointers to it stay valid.
  auto owned = std::move(*it);
  from.erase(it);
  root.scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(owned));
}

bool EngineDetail::isPersistent(const SceneObject& object) const { return object.scene() == persistent_.get(); }

}  // namespace rc
