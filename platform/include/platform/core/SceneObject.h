#pragma once
// SceneObject: a named node of a scene with a tag, a layer (0..31), an own active flag, a parent, children,
// a Placement and its components. Owns its children and components.
//
// Objects are created by Engine::createObject, by copying a template, or by the scene loader; they are
// destroyed only through Engine::destroy (the end of the frame). An object is "live" while it belongs to a
// loaded scene or to the persistent scene; template objects are never live and get no lifecycle calls.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Placement.h"
#include "platform/core/Ref.h"

namespace rc {

class Component;
class Engine;
class Scene;

class SceneObject {
public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  // Whether the name holds `word` anywhere (the game tells objects apart by parts of their names).
  bool nameContains(std::string_view word) const { return name_.find(word) != std::string::npos; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);  // 0..31; others are clamped. Physics re-filters the object's colliders.

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Deactivating calls onDisable on the enabled components of this object and its descendants and stops
  // their routines; activating calls awake (first time) and onEnable.
  void setActive(bool active);

  Placement& placement() { return placement_; }
  const Placement& placement() const { return placement_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* child(int index) const;
  int siblingIndex() const;
  // Direct child by exact name, or a path of names separated by '/'.
  SceneObject* findChild(std::string_view path) const;
  // Moves this object under `parent` (null: to the root of its scene), keeping its world pose if asked.
  void setParent(SceneObject* parent, bool keepWorld = true);
  bool isAncestorOf(const SceneObject& other) const;
  SceneObject& root();

  // Adds a component. On a live, active object it gets awake and onEnable at once.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Adds an already-built component (the loader and copies use this).
  Component& attach(std::unique_ptr<Component> component);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = c->template castAs<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = c->template castAs<T>()) out.push_back(t);
    return out;
  }
  // Calls visit(T*) for each component of type T that getComponents would list, in the same order, without
  // building a list (for per-frame passes). Components added by the visitor are not visited.
  template <class T, class F>
  void forEachComponent(F&& visit) const {
    const size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i)
      if (Component* c = components_[i].get(); !c->destroyed())
        if (auto* t = c->template castAs<T>()) visit(t);
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Engine& engine() const { return engine_; }
  Scene* scene() const;
  bool live() const { return live_; }
  bool pendingDestroy() const { return pendingDestroy_; }
  const Lifetime& lifetime() const { return lifetime_; }
  uint64_t sequence() const { return sequence_; }
  // The name of the template this object is (a template root) or was copied from (empty for others); kept for
  // the scene writer.
  const std::string& templateName() const { return templateName_; }
  // The id the object carried in its scene file ("" for objects made in code); the scene writer keeps it, so
  // a file written back refers to its objects as its author did.
  const std::string& fileId() const { return fileId_; }

private:
  friend class Engine;
  friend class EngineDetail;
  friend class Scene;
  friend class SceneLoader;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool inactive) const {
    if (!inactive && !activeInHierarchy()) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->collectInChildren<T>(out, inactive);
  }

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string templateName_;
  std::string fileId_;
  int layer_ = 0;
  bool active_ = true;
  bool live_ = false;
  bool pendingDestroy_ = false;
  bool persistent_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Placement placement_{*this};
  uint64_t sequence_ = 0;
  Lifetime lifetime_;
};

// The same for an object that may be missing: false for null.
inline bool nameContains(const SceneObject* object, std::string_view word) {
  return object && object->nameContains(word);
}

// Switches a referenced object on or off; nothing when the reference reads empty (the object is gone).
inline void show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->setActive(on);
}

}  // namespace rc

namespace rc {
template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool inactive) const {
  return object_->getComponentInChildren<T>(inactive);
}
template <class T>
T* Component::getComponentInParent() const {
  return object_->getComponentInParent<T>();
}
}  // namespace rc
