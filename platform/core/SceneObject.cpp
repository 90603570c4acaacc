/*
 * Links objects into a tree where an object is owned by its parent's children_ or, as a root, by
 * its scene's roots_. setParent clears scene_ on a child, so scene() climbs to the root to find
 * it. setParent moves the owning pointer between those lists, and both it and setActive hand the
 * engine the earlier effective activity. Engine notifications about layer and activation go out
 * only while live_ is set.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/EngineAccess.h"
#include "platform/core/Log.h"

namespace rc {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
  // Clamping comes before the comparison, so setLayer(40) on an object already at 31 emits
  // nothing.
  layer = std::clamp(layer, 0, 31);
  if (layer == layer_) return;
  layer_ = layer;
  if (live_) engine_.layerChanged.emit(*this);
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (active_ == active) return;
  // Must be read before the flag flips. The engine is called even under an inactive parent, where
  // the effective state stays false, and gets the old state to compare.
  bool was = activeInHierarchy();
  active_ = active;
  if (live_) EngineAccess::objectActivationChanged(engine_, *this, was);
}

SceneObject* SceneObject::child(int index) const {
  return index >= 0 && index < childCount() ? children_[index].get() : nullptr;
}

int SceneObject::siblingIndex() const {
  // With neither parent nor scene, the object's own children_ stand in as a list that cannot
  // contain it, so the result is 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

// Follows the first matching child at each level and never backtracks: with two children "A",
// "A/B" looks only in the first. An empty path gives null, and "A/" gives A.
SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part && !c->pendingDestroy_) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<SceneObject*>(at);
}

bool SceneObject::isAncestorOf(const SceneObject& other) const {
  for (const SceneObject* o = other.parent_; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

SceneObject& SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

Scene* SceneObject::scene() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  // isAncestorOf starts at the other's parent and so is false for the object itself, hence the
  // separate test. A cycle would make the walks up parent_ endless.
  if (parent == this || (parent && isAncestorOf(*parent))) {
    Log::warning("setParent: '" + name_ + "' cannot become a child of its own descendant");
    return;
  }
  Vec3 worldPos = placement_.position();
  Quat worldRot = placement_.rotation();
  Vec3 worldScale = placement_.lossyScale();
  bool wasActive = activeInHierarchy();
  Scene* oldScene = scene();

  // Take ownership out of the old place.
  std::unique_ptr<SceneObject> self;
  // self must hold the object before erase, or erasing the slot would destroy it in mid-call.
  auto& from = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  if (!self) {
    Log::error("setParent: '" + name_ + "' is not owned where expected");
    return;
  }

  if (parent) {
    parent_ = parent;
    scene_ = nullptr;
    parent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    scene_ = oldScene ? oldScene : engine_.activeScene();
    if (!scene_) scene_ = &EngineAccess::persistentScene(engine_);
    scene_->roots_.push_back(std::move(self));
  }

  if (keepWorld) {
    Placement* pp = placement_.parent();
    if (pp) {
      Vec3 ps = pp->lossyScale();
      // World scale 6 under a parent scale of 2 becomes local 3. An axis near zero divides by 1
      // instead, avoiding infinity.
      auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
      placement_.setLocalScale({worldScale.x / safe(ps.x), worldScale.y / safe(ps.y), worldScale.z / safe(ps.z)});
    } else {
      placement_.setLocalScale(worldScale);
    }
    placement_.setPosition(worldPos);
    placement_.setRotation(worldRot);
  } else {
    placement_.setLocalPosition(placement_.localPosition());  // mark moved: the world pose changed
  }
  if (live_ && wasActive != activeInHierarchy()) EngineAccess::objectActivationChanged(engine_, *this, wasActive);
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  // The reference is taken before the move and stays valid because only the pointer changes hands.
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  EngineAccess::componentAttached(engine_, c);
  return c;
}

}  // namespace rc
