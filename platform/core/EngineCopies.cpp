// Engine: templates and copies.
#include "platform/core/Engine.h"

#include "platform/core/EngineDetail.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace rc {

using namespace engine_detail;

// ---------------------------------------------------------------------------------------------------------
// Templates and copies
// ---------------------------------------------------------------------------------------------------------
SceneObject* EngineDetail::findTemplate(std::string_view name) {
  // The lookup comes before the name and file checks, so a template made by addTemplate is found
  // without a file.
  if (auto it = templateByName_.find(std::string(name)); it != templateByName_.end()) return it->second;
  if (!SceneLoader::safeName(name)) {
    Log::error("template name '" + std::string(name) + "' is not a plain name");
    return nullptr;
  }
  std::string key(name);
  // The list holds the names being built further up the stack. If A's file copies B and B's copies
  // A, the second request for A lands here and is refused instead of recursing without end.
  if (std::find(templatesLoading_.begin(), templatesLoading_.end(), key) != templatesLoading_.end()) {
    Log::error("template '" + key + "' copies itself");
    return nullptr;
  }
  std::string path = config_.assetDir + "/templates/" + key + ".json";
  if (!std::filesystem::exists(path)) {
    Log::error("no template named '" + key + "' (" + path + ")");
    return nullptr;
  }
  // Templates copying templates: each level of the chain is a load in progress on the stack.
  constexpr size_t kMaxTemplateDepth = 16;
  // With 16 loads in progress a 17th is refused. The list cannot be empty here, so back() is
  // valid.
  if (templatesLoading_.size() >= kMaxTemplateDepth) {
    Log::error(path + ": templates nested deeper than " + std::to_string(kMaxTemplateDepth) + " (copied from '" +
               templatesLoading_.back() + "'), the limit for a chain of template copies");
    return nullptr;
  }
  templatesLoading_.push_back(key);
  std::unique_ptr<SceneObject> built;
  try {
    built = loader_->buildTemplate(parseJson(readFile(path), path), path);
  } catch (const LoadError& e) {
    Log::error(e.what());
  }
  // Reached after a LoadError too, since the catch above swallows it; a name left in the list
  // would make the next request look like a template copying itself.
  templatesLoading_.pop_back();
  if (!built) return nullptr;
  SceneObject* raw = built.get();
  raw->templateName_ = key;  // copies remember where they came from
  // templates_ owns the object and the map only points to it; growing the vector moves the owning
  // pointers, not the objects, so raw stays valid.
  templates_.push_back(std::move(built));
  templateByName_[key] = raw;
  return raw;
}

void EngineDetail::rereadTemplates() {
  // Only the name entries go, so the next findTemplate reads the file again, while the old objects
  // stay in templates_ and pointers to them remain good. Templates without a file keep their
  // entry, as they could not be read back. With the error code, a failed file query counts as no
  // file instead of throwing.
  std::erase_if(templateByName_, [&](const auto& entry) {
    std::error_code ec;
    return std::filesystem::is_regular_file(config_.assetDir + "/templates/" + entry.first + ".json", ec);
  });
}

SceneObject& EngineDetail::addTemplate(std::string name) {
  auto obj = std::make_unique<SceneObject>(engine_, name);
  SceneObject* raw = obj.get();
  raw->templateName_ = name;
  templates_.push_back(std::move(obj));
  // A name already in use now leads to the new template; the earlier one stays owned by
  // templates_.
  templateByName_[name] = raw;
  return *raw;
}

namespace {
// Translates references while fields are copied: one to something inside the copied tree leads to
// its counterpart in the copy, and one to anything outside, or null, is returned unchanged.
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

// Works in two passes: the first builds all objects and components and fills the map, the second
// copies the fields. A field may refer to a component that comes later in the tree, so copying
// fields during the first pass would miss it and leave the reference on the original.
std::unique_ptr<SceneObject> EngineDetail::cloneDetached(const SceneObject& original) {
  CopyMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<std::unique_ptr<SceneObject>(const SceneObject&)> clone = [&](const SceneObject& src) {
    auto dst = std::make_unique<SceneObject>(engine_, src.name_);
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
      // Numbered as the tree is walked, an object's own components before its children's, since
      // passOrder settles equal execution orders by sequence.
      number(*raw);
      map.components[c.get()] = raw;
      pairs.emplace_back(c.get(), raw);
    }
    for (auto& ch : src.children_) {
      // A live child already marked for destruction is left out of the copy.
      if (ch->pendingDestroy_ && ch->live_) continue;
      auto nch = clone(*ch);
      nch->parent_ = dst.get();
      dst->children_.push_back(std::move(nch));
    }
    return dst;
  };
  auto root = clone(original);
  for (auto& [src, dst] : pairs) {
    // Not checked for null: only components whose type was found above are in pairs.
    const TypeInfo* t = types_.typeOf(*src);
    void* srcSelf = t->self(const_cast<Component&>(*src));
    void* dstSelf = t->self(*dst);
    for (const auto& f : t->fields) f.codec->copy(f.access(dstSelf), f.access(srcSelf), map);
  }
  return root;
}

SceneObject& EngineDetail::copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
  SceneObject& ref = adopt(cloneDetached(original), parent);
  // The pose is set after adopt, because a world position depends on the parent, and before
  // bringLive, so that the hooks run there see the copy in place. Under a parent that is not live
  // the copy stays not live as well.
  ref.placement_.setPosition(position);
  ref.placement_.setRotation(rotation);
  if (!parent || parent->live_) bringLive(ref);
  return ref;
}

SceneObject& EngineDetail::copy(const SceneObject& original, SceneObject* parent) {
  // A live original passes on its world pose. One that is not live gives its local pose, which
  // serves as the world pose when there is no parent: a template authored at (0, 2, 0) appears at
  // (0, 2, 0).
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

}  // namespace rc
