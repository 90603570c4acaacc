#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <thread>
#include <unordered_set>

#include "platform/core/JsonValue.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace rc {

namespace {
// Per thread: tools step several independent engines side by side, each on a thread of its own.
thread_local Engine* gCurrent = nullptr;
thread_local std::vector<Engine*> gLive;  // every engine of this thread that exists, in construction order
constexpr double kTimeEpsilon = 1e-6;  // frame times accumulate rounding; a wait of 0.5 s must end on time
constexpr int kMaxFixedStepsPerFrame = 8;

bool passOrder(const Component* a, const Component* b) {
  if (a->executionOrder() != b->executionOrder()) return a->executionOrder() < b->executionOrder();
  return a->sequence() < b->sequence();
}
}  // namespace

struct Engine::RoutineEntry {
  RoutineId id = 0;
  Component* owner = nullptr;
  std::weak_ptr<char> ownerLife;
  Routine routine;
  uint64_t suspendedFrame = 0;
  double dueGame = 0;
  double dueReal = 0;
  bool running = false;
  bool stopped = false;
};

struct Engine::DelayedCall {
  const Component* owner = nullptr;  // null for engine-owned calls (timed destroys)
  std::weak_ptr<char> life;
  double due = 0;
  uint64_t sequence = 0;
  std::function<void()> fn;
  std::string name;
  bool cancelled = false;
};

struct Engine::PendingLoad {
  int buildIndex = -1;
  std::shared_ptr<AsyncLoad> async;  // null for a plain load
  std::thread worker;
  std::atomic<bool> ready{false};
  uint64_t readyFrame = 0;  // the frame whose end first saw the background work finished
  Value document;
  std::string error;
  ~PendingLoad() {
    if (worker.joinable()) worker.join();
  }
};

Engine* Engine::current() { return gCurrent; }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), screenSize_(config_.screenSize),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, true)),
      loader_(std::make_unique<SceneLoader>(*this)) {
  if (config_.loadProject) {
    std::string path = config_.assetDir + "/project.json";
    try {
      project_ = Project::load(path);
    } catch (const LoadError& e) {
      Log::error(e.what());
    }
  }
  clock_.setFixedDeltaTime(project_.fixedStep);
  // An empty scene so that objects made before any load have a home.
  scenes_.push_back(std::make_unique<Scene>("", -1));
  gLive.push_back(this);
  gCurrent = this;
}

Engine::~Engine() {
  // Tear everything down while the services still exist: components may talk to them in onDestroy.
  tearingDown_ = true;
  pendingLoad_.reset();
  for (auto& scene : scenes_)
    for (auto& root : scene->roots_) teardown(*root);
  for (auto& root : persistent_->roots_) teardown(*root);
  routines_.clear();
  delayed_.clear();
  scenes_.clear();
  persistent_.reset();
  components_.clear();
  incoming_.clear();
  startQueue_.clear();
  index_.clear();
  templates_.clear();
  while (!services_.empty()) services_.pop_back();
  gLive.erase(std::remove(gLive.begin(), gLive.end(), this), gLive.end());
  // A short-lived engine (a tool's, a test's) hands "current" back to the one that was there before it.
  if (gCurrent == this) gCurrent = gLive.empty() ? nullptr : gLive.back();
}

SceneLoader& Engine::loader() { return *loader_; }

// ---------------------------------------------------------------------------------------------------------
// The frame. Everything a frame does happens here, in this order:
//
//  1. Read input. Pointer and key events that arrived since the last frame are latched, so every component
//     sees the same pressed/released state during the whole frame.
//  2. Deliver inbound host messages. The host answers on its own threads; answers are handed to components
//     here on the main thread, before any update, so a reward granted by the host is visible to this frame.
//  3. Run pending starts, so start() precedes a component's first fixedUpdate or update.
//  4. Fixed steps, while the accumulator of scaled time holds one: every fixedUpdate, then the physics
//     service syncs moved placements, steps the world, copies poses back and dispatches the step's contacts.
//     A time scale of 0 adds nothing to the accumulator, so physics and fixedUpdate freeze with game time.
//  5. Every update.
//  6. Routines and delayed calls that are due. After update, so a routine sees this frame's state.
//  7. Every lateUpdate (cameras and followers act on final positions).
//  8. Tweens, the fade and particles (services' animate).
//  9. Draw.
// 10. End of frame: pending destroys (onDisable, onDestroy, children first), then a requested scene load,
//     then destroys requested by the load's callbacks. Deleting last means nothing processed this frame finds
//     a half-removed object.
// 11. Services' endFrame: the settings store commits what was set during the frame.
//
// New components join the passes at the next pass boundary; destroyed ones are skipped at once and removed
// in step 10.
// ---------------------------------------------------------------------------------------------------------
void Engine::resetClock() {
  if (inFrame_) {
    Log::error("Engine::resetClock called during a frame; ignored");
    return;
  }
  const float step = clock_.fixedDeltaTime_;
  clock_ = Clock{};
  clock_.fixedDeltaTime_ = step;
}

void Engine::frame(float realDelta) {
  if (inFrame_) {
    Log::error("Engine::frame called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  gCurrent = this;

  float unscaled = std::clamp(realDelta, 0.0f, Clock::kMaxDeltaTime);
  clock_.unscaledDeltaTime_ = unscaled;
  clock_.realTime_ += realDelta > 0 ? realDelta : 0;
  clock_.deltaTime_ = unscaled * clock_.timeScale_;
  clock_.time_ += clock_.deltaTime_;
  ++clock_.frameCount_;

  input_.latch();                                                          // 1
  for (auto& s : services_) s->deliverInbound(*this);                      // 2
  runPendingStarts();                                                      // 3

  clock_.fixedAccumulator_ += clock_.deltaTime_;                           // 4
  const double step = clock_.fixedDeltaTime_;
  int steps = 0;
  while (clock_.fixedAccumulator_ + kTimeEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
    clock_.fixedAccumulator_ -= step;
    ++steps;
    clock_.inFixedStep_ = true;
    runPendingStarts();
    pass([](Component& c) { c.fixedUpdate(); });
    for (auto& s : services_) s->fixedStep(*this, static_cast<float>(step));
    clock_.inFixedStep_ = false;
  }
  if (steps == kMaxFixedStepsPerFrame) clock_.fixedAccumulator_ = std::min(clock_.fixedAccumulator_, step);

  runPendingStarts();                                                      // 5
  pass([](Component& c) { c.update(); });
  runRoutines();                                                           // 6
  runDelayedCalls();
  runPendingStarts();                                                      // 7
  pass([](Component& c) { c.lateUpdate(); });
  for (auto& s : services_) s->animate(*this);                             // 8
  for (auto& s : services_) s->draw(*this);                                // 9
  flushDestroys();                                                         // 10
  applySceneLoad();
  flushDestroys();
  for (auto& s : services_) s->endFrame(*this);                            // 11

  inFrame_ = false;
}

template <class F>
bool Engine::guarded(const Component& c, const char* hook, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    const TypeInfo* t = types_.typeOf(c);
    Log::error(std::string("exception in ") + (t ? t->name : "component") + "." + hook + " on '" +
               c.object().name() + "': " + e.what());
  } catch (...) {
    Log::error(std::string("unknown exception in ") + hook + " on '" + c.object().name() + "'");
  }
  return false;
}

template <class F>
void Engine::pass(F&& call) {
  mergeIncoming();
  const size_t n = components_.size();  // components made during the pass join the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    guarded(*c, "update", [&] { call(*c); });
  }
}

void Engine::mergeIncoming() {
  if (incoming_.empty()) return;
  std::erase_if(incoming_, [](Component* c) { return c->destroyed_; });
  std::stable_sort(incoming_.begin(), incoming_.end(), passOrder);
  std::vector<Component*> merged;
  merged.reserve(components_.size() + incoming_.size());
  std::merge(components_.begin(), components_.end(), incoming_.begin(), incoming_.end(),
             std::back_inserter(merged), passOrder);
  components_ = std::move(merged);
  incoming_.clear();
}

void Engine::runPendingStarts() {
  while (!startQueue_.empty()) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    std::stable_sort(queue.begin(), queue.end(), passOrder);
    for (Component* c : queue) {
      c->queuedForStart_ = false;
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      guarded(*c, "start", [&] { c->start(); });
    }
  }
}

void Engine::queueStart(Component& c) {
  if (c.started_ || c.queuedForStart_) return;
  c.queuedForStart_ = true;
  startQueue_.push_back(&c);
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------------------
void Engine::awakeAndEnable(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    guarded(c, "awake", [&] { c.awake(); });
  }
  // awake may have switched things off again.
  if (c.destroyed_ || !c.enabled_ || !c.object_->activeInHierarchy() || c.enabledCalled_) return;
  c.enabledCalled_ = true;
  guarded(c, "onEnable", [&] { c.onEnable(); });
  queueStart(c);
}

void Engine::disableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::number(Component& c) {
  c.sequence_ = ++sequenceCounter_;
  if (const TypeInfo* t = types_.typeOf(c)) c.executionOrder_ = t->executionOrder;
}

void Engine::joinLive(Component& c) {
  for (auto t : types_.chain(std::type_index(typeid(c)))) index_[t].push_back(&c);
  incoming_.push_back(&c);
}

void Engine::componentAttached(Component& c) {
  number(c);
  SceneObject& o = *c.object_;
  if (!o.live_) return;  // built for a template or a scene being loaded: bringLive does the rest
  joinLive(c);
  if (o.activeInHierarchy()) awakeAndEnable(c);
}

void Engine::componentEnabledChanged(Component& c) {
  if (c.destroyed_ || !c.object_->activeInHierarchy()) return;
  if (c.enabled_) awakeAndEnable(c);
  else disableComponent(c);
}

void Engine::objectActivationChanged(SceneObject& object, bool wasActive) {
  bool now = object.activeInHierarchy();
  if (now != wasActive) activateTree(object, now);
}

void Engine::activateTree(SceneObject& object, bool becameActive) {
  // Only descendants whose own flag is on change state with their ancestor.
  std::vector<Component*> comps;
  for (auto& c : object.components_) comps.push_back(c.get());
  std::vector<std::pair<Component*, std::weak_ptr<char>>> guardedComps;
  for (Component* c : comps) guardedComps.emplace_back(c, c->lifetime_.watch());
  for (auto& [c, life] : guardedComps) {
    if (life.expired() || c->destroyed_) continue;
    if (becameActive) {
      if (object.activeInHierarchy()) awakeAndEnable(*c);
    } else {
      disableComponent(*c);
      stopRoutines(*c);
    }
  }
  std::vector<std::pair<SceneObject*, std::weak_ptr<char>>> kids;
  for (auto& ch : object.children_) kids.emplace_back(ch.get(), ch->lifetime_.watch());
  for (auto& [ch, life] : kids)
    if (!life.expired() && ch->active_) activateTree(*ch, becameActive);
}

void Engine::bringLive(SceneObject& root, Scene& scene) { bringLive(std::vector<SceneObject*>{&root}, scene); }

void Engine::bringLive(const std::vector<SceneObject*>& roots, Scene& scene) {
  (void)scene;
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
SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *obj;
  ref.sequence_ = ++sequenceCounter_;
  Scene* scene = activeScene();
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(std::move(obj));
  } else {
    ref.scene_ = scene;
    scene->roots_.push_back(std::move(obj));
  }
  if (!parent || parent->live_) ref.live_ = true;
  return ref;
}

void Engine::destroy(SceneObject& object, double seconds) {
  if (seconds > 0) {
    auto call = std::make_unique<DelayedCall>();
    call->life = object.lifetime_.watch();
    call->due = clock_.time_ + seconds;
    call->sequence = ++sequenceCounter_;
    SceneObject* target = &object;
    call->fn = [this, target] { destroy(*target); };
    delayed_.push_back(std::move(call));
    return;
  }
  if (object.pendingDestroy_) return;
  if (!object.live_ && builtOffline(object)) {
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
  pendingDestroy_.emplace_back(&object, object.lifetime_.watch());
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  if (!component.object_->live_) {
    if (!builtOffline(*component.object_)) return;
    component.destroyed_ = true;
    component.lifetime_.end();
    std::erase_if(component.object_->components_, [&](const auto& p) { return p.get() == &component; });
    return;
  }
  for (auto& [c, life] : pendingComponentDestroy_)
    if (c == &component) return;
  pendingComponentDestroy_.emplace_back(&component, component.lifetime_.watch());
}

bool Engine::builtOffline(const SceneObject& object) const {
  // Template roots have neither a scene nor a parent; a built scene's roots know their scene.
  const SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  return !root->live_ && root->scene_ != nullptr;
}

void Engine::teardownComponent(Component& c) {
  if (c.destroyed_) return;
  disableComponent(c);
  if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
  c.destroyed_ = true;
  stopRoutines(c);
  cancelInvoke(c, {});
  for (auto t : types_.chain(std::type_index(typeid(c)))) {
    auto it = index_.find(t);
    if (it != index_.end()) std::erase(it->second, &c);
  }
}

void Engine::teardown(SceneObject& object) {
  // Children first, so a parent's onDestroy can still rely on nothing below it being half-alive.
  std::vector<SceneObject*> kids;
  for (auto& ch : object.children_) kids.push_back(ch.get());
  for (SceneObject* ch : kids) teardown(*ch);
  object.pendingDestroy_ = true;
  std::vector<Component*> comps;
  for (auto& c : object.components_) comps.push_back(c.get());
  for (Component* c : comps) teardownComponent(*c);
}

void Engine::compactLists() {
  auto dead = [](Component* c) { return c->destroyed_; };
  std::erase_if(components_, dead);
  std::erase_if(incoming_, dead);
  std::erase_if(startQueue_, dead);
  for (auto& r : routines_)
    if (r->owner && r->owner->destroyed_) r->stopped = true;
  std::erase_if(routines_, [](const auto& r) { return r->stopped && !r->running; });
}

void Engine::freeObject(SceneObject& object) {
  // Lifetimes end before memory goes, so every Ref reads empty from here on.
  std::function<void(SceneObject&)> end = [&](SceneObject& o) {
    for (auto& ch : o.children_) end(*ch);
    for (auto& c : o.components_) c->lifetime_.end();
    o.lifetime_.end();
    o.live_ = false;
  };
  end(object);
  auto& from = object.parent_ ? object.parent_->children_ : (object.scene_ ? object.scene_->roots_ : templates_);
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != from.end()) from.erase(it);  // frees the subtree
}

void Engine::flushDestroys() {
  if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
  std::vector<std::pair<SceneObject*, std::weak_ptr<char>>> doomed;
  std::vector<std::pair<Component*, std::weak_ptr<char>>> doomedComponents;
  // Callbacks may destroy more; keep going until nothing new is asked.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    auto objects = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& [c, life] : comps) {
      if (life.expired() || c->destroyed_) continue;
      teardownComponent(*c);
      doomedComponents.emplace_back(c, life);
    }
    for (auto& entry : objects) {
      if (entry.second.expired()) continue;
      teardown(*entry.first);
      doomed.push_back(entry);
    }
  }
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

void Engine::keepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.root();
  if (root.scene_ == persistent_.get() || !root.scene_) return;
  auto& from = root.scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &root; });
  if (it == from.end()) return;
  auto owned = std::move(*it);
  from.erase(it);
  root.scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(owned));
}

bool Engine::isPersistent(const SceneObject& object) const { return object.scene() == persistent_.get(); }

// ---------------------------------------------------------------------------------------------------------
// Templates and copies
// ---------------------------------------------------------------------------------------------------------
SceneObject* Engine::findTemplate(std::string_view name) {
  if (auto it = templateByName_.find(std::string(name)); it != templateByName_.end()) return it->second;
  if (!SceneLoader::safeName(name)) {
    Log::error("template name '" + std::string(name) + "' is not a plain name");
    return nullptr;
  }
  std::string key(name);
  if (std::find(templatesLoading_.begin(), templatesLoading_.end(), key) != templatesLoading_.end()) {
    Log::error("template '" + key + "' copies itself");
    return nullptr;
  }
  std::string path = config_.assetDir + "/templates/" + key + ".json";
  if (!std::filesystem::exists(path)) {
    Log::error("no template named '" + key + "' (" + path + ")");
    return nullptr;
  }
  templatesLoading_.push_back(key);
  std::unique_ptr<SceneObject> built;
  try {
    built = loader_->buildTemplate(parseJson(readFile(path), path), path);
  } catch (const LoadError& e) {
    Log::error(e.what());
  }
  templatesLoading_.pop_back();
  if (!built) return nullptr;
  SceneObject* raw = built.get();
  raw->templateName_ = key;  // copies remember where they came from
  templates_.push_back(std::move(built));
  templateByName_[key] = raw;
  return raw;
}

SceneObject& Engine::addTemplate(std::string name) {
  auto obj = std::make_unique<SceneObject>(*this, name);
  SceneObject* raw = obj.get();
  raw->templateName_ = name;
  templates_.push_back(std::move(obj));
  templateByName_[name] = raw;
  return *raw;
}

namespace {
class CopyMap : public RemapContext {
public:
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  SceneObject* map(SceneObject* o) const override {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* map(Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};
}  // namespace

std::unique_ptr<SceneObject> Engine::cloneDetached(const SceneObject& original) {
  CopyMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<std::unique_ptr<SceneObject>(const SceneObject&)> clone = [&](const SceneObject& src) {
    auto dst = std::make_unique<SceneObject>(*this, src.name_);
    dst->tag_ = src.tag_;
    dst->layer_ = src.layer_;
    dst->active_ = src.active_;
    dst->templateName_ = src.templateName_;
    dst->sequence_ = ++sequenceCounter_;
    dst->placement_.setLocalPosition(src.placement_.localPosition());
    dst->placement_.setLocalRotation(src.placement_.localRotation());
    dst->placement_.setLocalScale(src.placement_.localScale());
    map.objects[&src] = dst.get();
    for (auto& c : src.components_) {
      if (c->destroyed_) continue;
      const TypeInfo* t = types_.typeOf(*c);
      if (!t || !t->createComponent) {
        Log::error("copy of '" + src.name_ + "': a component of an unregistered type is left out");
        continue;
      }
      auto nc = t->createComponent();
      nc->enabled_ = c->enabled_;
      Component* raw = nc.get();
      nc->object_ = dst.get();
      dst->components_.push_back(std::move(nc));
      number(*raw);
      map.components[c.get()] = raw;
      pairs.emplace_back(c.get(), raw);
    }
    for (auto& ch : src.children_) {
      if (ch->pendingDestroy_ && ch->live_) continue;
      auto nch = clone(*ch);
      nch->parent_ = dst.get();
      dst->children_.push_back(std::move(nch));
    }
    return dst;
  };
  auto root = clone(original);
  for (auto& [src, dst] : pairs) {
    const TypeInfo* t = types_.typeOf(*src);
    void* srcSelf = t->self(const_cast<Component&>(*src));
    void* dstSelf = t->self(*dst);
    for (const auto& f : t->fields) f.codec->copy(f.access(dstSelf), f.access(srcSelf), map);
  }
  return root;
}

SceneObject& Engine::copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
  auto root = cloneDetached(original);
  SceneObject& ref = *root;
  Scene* scene = parent ? parent->scene() : activeScene();
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    ref.scene_ = scene;
    scene->roots_.push_back(std::move(root));
  }
  ref.placement_.setPosition(position);
  ref.placement_.setRotation(rotation);
  if (!parent || parent->live_) bringLive(ref, *ref.scene());
  return ref;
}

SceneObject& Engine::copy(const SceneObject& original, SceneObject* parent) {
  Vec3 p = original.live_ ? original.placement_.position() : original.placement_.localPosition();
  Quat q = original.live_ ? original.placement_.rotation() : original.placement_.localRotation();
  if (parent && !original.live_) {
    // A template under a parent keeps its authored local pose.
    SceneObject& ref = copy(original, Vec3{}, Quat{}, parent);
    ref.placement_.setLocalPosition(original.placement_.localPosition());
    ref.placement_.setLocalRotation(original.placement_.localRotation());
    return ref;
  }
  return copy(original, p, q, parent);
}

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

// ---------------------------------------------------------------------------------------------------------
// Messages by name
// ---------------------------------------------------------------------------------------------------------
int Engine::sendMessage(std::string_view objectName, std::string_view method, const std::string& value) {
  SceneObject* o = find(objectName);
  if (!o) {
    Log::warning("message '" + std::string(method) + "': no active object named '" + std::string(objectName) + "'");
    return 0;
  }
  return sendMessage(*o, method, value);
}

int Engine::sendMessage(SceneObject& object, std::string_view method, const std::string& value) {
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
    if (const MessageInfo* m = t->message(method)) targets.push_back({c.get(), c->lifetime_.watch(), m, t});
  }
  if (targets.empty()) {
    Log::warning("message '" + std::string(method) + "': nothing on '" + object.name() + "' receives it");
    return 0;
  }
  int delivered = 0;
  for (auto& tg : targets) {
    if (tg.life.expired() || tg.c->destroyed_) continue;
    void* self = tg.t->self(*tg.c);
    if (guarded(*tg.c, tg.m->name.c_str(), [&] { tg.m->call(self, value); })) ++delivered;
  }
  return delivered;
}

// ---------------------------------------------------------------------------------------------------------
// Routines and delayed calls
// ---------------------------------------------------------------------------------------------------------
RoutineId Engine::startRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (owner.destroyed_ || !owner.object_->live_ || !owner.object_->activeInHierarchy()) {
    Log::warning("a routine cannot start on '" + owner.object().name() + "': the object is inactive");
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = ++routineCounter_;
  entry->owner = &owner;
  entry->ownerLife = owner.lifetime_.watch();
  entry->routine = std::move(routine);
  RoutineEntry* e = entry.get();
  routines_.push_back(std::move(entry));
  RoutineId id = e->id;
  // Runs at once up to its first wait, as a call would.
  e->running = true;
  e->routine.resume();
  e->running = false;
  if (e->routine.done()) {
    e->stopped = true;
  } else {
    const RoutineWait& w = e->routine.wait();
    e->suspendedFrame = clock_.frameCount_;
    e->dueGame = clock_.time_ + w.amount;
    e->dueReal = clock_.realTime_ + w.amount;
  }
  return id;
}

void Engine::stopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) r->stopped = true;
}

void Engine::stopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner) r->stopped = true;
}

void Engine::runRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->stopped) continue;
    if (e->ownerLife.expired() || e->owner->destroyed_) { e->stopped = true; continue; }
    const RoutineWait& w = e->routine.wait();
    bool due = false;
    switch (w.kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: due = clock_.frameCount_ > e->suspendedFrame; break;
      case WaitKind::GameTime: due = clock_.time_ + kTimeEpsilon >= e->dueGame && clock_.frameCount_ > e->suspendedFrame; break;
      case WaitKind::RealTime: due = clock_.realTime_ + kTimeEpsilon >= e->dueReal && clock_.frameCount_ > e->suspendedFrame; break;
      case WaitKind::Until: {
        bool ok = false;
        guarded(*e->owner, "routine condition", [&] { ok = w.predicate && w.predicate(); });
        due = ok;
        break;
      }
    }
    if (!due) continue;
    e->running = true;
    e->routine.resume();
    e = routines_[i].get();  // the vector may have grown; entries themselves do not move
    e->running = false;
    if (e->routine.done()) {
      e->stopped = true;
    } else {
      const RoutineWait& nw = e->routine.wait();
      e->suspendedFrame = clock_.frameCount_;
      e->dueGame = clock_.time_ + nw.amount;
      e->dueReal = clock_.realTime_ + nw.amount;
    }
  }
  std::erase_if(routines_, [](const auto& r) { return r->stopped && !r->running; });
}

void Engine::invoke(Component& owner, std::function<void()> fn, double seconds, std::string name) {
  auto call = std::make_unique<DelayedCall>();
  call->owner = &owner;
  call->life = owner.lifetime_.watch();
  call->due = clock_.time_ + std::max(0.0, seconds);
  call->sequence = ++sequenceCounter_;
  call->fn = std::move(fn);
  call->name = std::move(name);
  delayed_.push_back(std::move(call));
}

void Engine::cancelInvoke(const Component& owner, std::string_view name) {
  for (auto& d : delayed_)
    if (d->owner == &owner && (name.empty() || d->name == name)) d->cancelled = true;
}

bool Engine::isInvoking(const Component& owner, std::string_view name) const {
  for (auto& d : delayed_)
    if (!d->cancelled && d->owner == &owner && (name.empty() || d->name == name)) return true;
  return false;
}

void Engine::runDelayedCalls() {
  if (delayed_.empty()) return;
  std::vector<DelayedCall*> due;
  for (auto& d : delayed_)
    if (!d->cancelled && clock_.time_ + kTimeEpsilon >= d->due) due.push_back(d.get());
  std::sort(due.begin(), due.end(), [](const DelayedCall* a, const DelayedCall* b) {
    return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
  });
  for (DelayedCall* d : due) {
    if (d->cancelled) continue;
    d->cancelled = true;  // runs once
    if (d->life.expired()) continue;
    if (d->owner && d->owner->destroyed_) continue;
    try {
      d->fn();
    } catch (const std::exception& e) {
      Log::error(std::string("exception in a delayed call: ") + e.what());
    }
  }
  std::erase_if(delayed_, [](const auto& d) { return d->cancelled; });
}

// ---------------------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------------------
Scene* Engine::activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }

const std::string& Engine::activeSceneName() const {
  static const std::string none;
  return scenes_.empty() ? none : scenes_.front()->name();
}

int Engine::activeSceneIndex() const { return scenes_.empty() ? -1 : scenes_.front()->buildIndex(); }

bool Engine::requestLoad(int buildIndex, bool async, std::shared_ptr<AsyncLoad>* out) {
  const SceneEntry* entry = project_.scene(buildIndex);
  if (!entry) {
    Log::error("scene load: no scene with build index " + std::to_string(buildIndex) + "; the current scene goes on");
    return false;
  }
  if (pendingLoad_) {
    // The newest request wins, as with a second LoadScene call in the same frame.
    pendingLoad_.reset();
  }
  auto load = std::make_unique<PendingLoad>();
  load->buildIndex = buildIndex;
  std::string path = config_.assetDir + "/" + entry->file;
  if (async) {
    load->async = std::make_shared<AsyncLoad>();
    load->async->sceneName_ = entry->name;
    load->async->buildIndex_ = buildIndex;
    *out = load->async;
    PendingLoad* raw = load.get();
    std::shared_ptr<AsyncLoad> progress = load->async;
    load->worker = std::thread([raw, path, progress] {
      try {
        std::string text = readFile(path);
        progress->progress_ = 0.5f;
        raw->document = parseJson(text, path);
      } catch (const LoadError& e) {
        raw->error = e.what();
      }
      progress->progress_ = 0.9f;
      raw->ready = true;
    });
  } else {
    try {
      load->document = parseJson(readFile(path), path);
    } catch (const LoadError& e) {
      load->error = e.what();
    }
    load->ready = true;
  }
  pendingLoad_ = std::move(load);
  return true;
}

void Engine::loadScene(std::string_view name) {
  int index = project_.sceneIndex(name);
  if (index < 0) {
    Log::error("scene load: no scene named '" + std::string(name) + "' in the build list; the current scene goes on");
    return;
  }
  requestLoad(index, false, nullptr);
}

void Engine::loadScene(int buildIndex) { requestLoad(buildIndex, false, nullptr); }

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
  int index = project_.sceneIndex(name);
  if (index < 0) {
    Log::error("scene load: no scene named '" + std::string(name) + "' in the build list; the current scene goes on");
    auto failed = std::make_shared<AsyncLoad>();
    failed->failed_ = true;
    failed->done_ = true;
    return failed;
  }
  return loadSceneAsync(index);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
  std::shared_ptr<AsyncLoad> out;
  if (!requestLoad(buildIndex, true, &out)) {
    auto failed = std::make_shared<AsyncLoad>();
    failed->failed_ = true;
    failed->done_ = true;
    return failed;
  }
  return out;
}

void Engine::applySceneLoad() {
  if (!pendingLoad_) return;
  if (pendingLoad_->async) {
    // Headless runs must not depend on how fast the worker is: wait for it here, at a fixed point of the frame.
    if (!pendingLoad_->ready) {
      if (!config_.headless) return;
      if (pendingLoad_->worker.joinable()) pendingLoad_->worker.join();
    }
    // One frame shows the finished read (progress 0.9) before the scene is built, as a real load would.
    if (pendingLoad_->readyFrame == 0) {
      pendingLoad_->readyFrame = clock_.frameCount_;
      return;
    }
  }
  auto load = std::move(pendingLoad_);
  if (load->worker.joinable()) load->worker.join();
  const SceneEntry* entry = project_.scene(load->buildIndex);
  std::unique_ptr<Scene> scene;
  if (load->error.empty() && entry) {
    try {
      scene = loader_->buildScene(load->document, entry->name, load->buildIndex,
                                  config_.assetDir + "/" + entry->file);
    } catch (const LoadError& e) {
      load->error = e.what();
    }
  }
  if (!scene) {
    Log::error("scene load failed: " + load->error + "; the current scene goes on");
    if (load->async) {
      load->async->failed_ = true;
      load->async->done_ = true;
    }
    return;
  }
  replaceScenes(std::move(scene));
  if (load->async) {
    load->async->progress_ = 1.0f;
    load->async->done_ = true;
  }
}

void Engine::replaceScenes(std::unique_ptr<Scene> scene) {
  // The old scenes go first (onDisable/onDestroy), then the new one comes alive.
  for (auto& s : scenes_)
    for (auto& r : s->roots_) destroy(*r);
  flushDestroys();
  scenes_.clear();
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  for (auto& r : raw->roots_) r->scene_ = raw;
  clock_.levelLoadTime_ = clock_.time_;
  std::vector<SceneObject*> roots;
  for (auto& r : raw->roots_) roots.push_back(r.get());
  bringLive(roots, *raw);
  sceneLoaded.emit(raw->name(), raw->buildIndex());
  for (auto& s : services_) s->sceneLoaded(*this);
}

void Engine::loadSceneFromText(std::string_view json, std::string sourceName) {
  Value doc = parseJson(json, sourceName);
  auto scene = loader_->buildScene(doc, sourceName, project_.sceneIndex(sourceName), sourceName);
  replaceScenes(std::move(scene));
}

bool Engine::loadSceneNow(std::string_view name) {
  int index = project_.sceneIndex(name);
  if (index < 0) {
    Log::error("scene load: no scene named '" + std::string(name) + "' in the build list");
    return false;
  }
  const SceneEntry* entry = project_.scene(index);
  std::string path = config_.assetDir + "/" + entry->file;
  try {
    auto scene = loader_->buildScene(parseJson(readFile(path), path), entry->name, index, path);
    replaceScenes(std::move(scene));
    return true;
  } catch (const LoadError& e) {
    Log::error(std::string("scene load failed: ") + e.what());
    return false;
  }
}

}  // namespace rc
