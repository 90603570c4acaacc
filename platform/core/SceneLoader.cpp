/*
 * Builds live objects from parsed scene or template documents in two phases. First the tree is
 * made: each entry becomes a new object or a template's copy, gets its attributes, placement,
 * components and children, and its component fields are only queued. Once every object exists and
 * every id is known, applyFields reads the queued values and then runs the types' checks, so a
 * field may refer to an object that comes later in the file. One Build holds the ids, the queue
 * and the object count for one document, and errors carry the object's path and the source name.
 */
#include "platform/core/SceneLoader.h"

#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/EngineAccess.h"
#include "platform/core/SceneWriter.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

namespace {

// Roots are at depth 0, so depth 64 still builds and 65 fails. Only entries nested in the file are
// counted, not levels inside a template's copy.
constexpr int kMaxTreeDepth = 64;
// What one scene or template file may build, template copies included: far above any level, far below what
// would stall a load or exhaust memory.
constexpr size_t kMaxObjects = 20000;

// Counts the object itself too: a leaf gives 1, a parent with two leaves gives 3.
size_t treeSize(const SceneObject& o) {
  size_t n = 1;
  for (const auto& child : o.children()) n += treeSize(*child);
  return n;
}

}  // namespace

// One file's build: ids, the components waiting for their fields, and the error context.
class SceneLoader::Build : public ReadContext {
public:
  // The source name is kept by reference, so the string must outlive the Build.
  Build(Engine& engine, const std::string& source) : engine_(engine), source_(source) {}

  Engine& engine() override { return engine_; }
  SceneObject* templateNamed(std::string_view name) override { return engine_.findTemplate(name); }
  // An id may be followed by a child path: "door/Hinge/Pin" looks up "door" among the file's ids,
  // then asks that object for the child "Hinge/Pin". An unknown id gives null, and the caller
  // decides whether that is an error.
  SceneObject* object(std::string_view id) override {
    std::string_view head = id.substr(0, id.find('/'));
    auto it = ids_.find(std::string(head));
    if (it == ids_.end()) return nullptr;
    if (head.size() == id.size()) return it->second;
    return it->second->findChild(id.substr(head.size() + 1));
  }

  [[noreturn]] void fail(const std::string& path, Error error) const {
    throw LoadError(std::move(error.inObject(path).inFile(source_)));
  }
  [[noreturn]] void fail(const std::string& path, const std::string& what) const { fail(path, Error(what)); }

  // Work left for applyFields. It points into the JSON document and at components owned by the
  // tree, so both must stay alive and in place until applyFields has run.
  struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const Value* fields;  // the component's entry, or an override value
    std::string path;
    std::string fieldName;  // for a single override; empty: every key of `fields` but type/enabled
  };

  std::unique_ptr<SceneObject> object(const Value& v, const std::string& parentPath, int depth);
  void applyFields();

private:
  void placement(SceneObject& o, const Value& v, const std::string& path);
  void components(SceneObject& o, const Value& list, const std::string& path);
  // The object an entry makes (a template's copy or a new one), before its own keys are read; sets `path`.
  std::unique_ptr<SceneObject> made(const Value& v, const std::string& parentPath, std::string& path);
  void attributes(SceneObject& o, const Value& v, const std::string& path);
  void layer(SceneObject& o, const Value& layer, const std::string& path);
  void children(SceneObject& o, const Value& kids, const std::string& path, int depth);
  // One "fields" override of a template's copy, kept for applyFields.
  void fieldOverride(SceneObject& o, const std::string& key, const Value& value, const std::string& path);
  Component* addComponent(SceneObject& o, const Value& c, const std::string& path, size_t index);

  // The sum covers the whole file: 20000 objects pass and the next one fails. made calls it before
  // it creates or clones, so a template that would break the limit is never copied.
  void count(size_t objects, const std::string& path) {
    built_ += objects;
    if (built_ > kMaxObjects)
      fail(path, "the file builds more than " + std::to_string(kMaxObjects) +
                     " objects (template copies included), the limit for one file");
  }

  Engine& engine_;
  const std::string& source_;
  size_t built_ = 0;
  // Non-owning. The addresses hold while objects are moved into their parents, because only the
  // unique_ptr moves.
  std::unordered_map<std::string, SceneObject*> ids_;
  std::vector<PendingFields> pending_;
};

namespace {

// Keys outside this set are refused, so that a misspelt one is reported instead of silently
// ignored.
const std::unordered_set<std::string> kObjectKeys = {"name",       "id",       "tag",      "layer",
                                                     "active",     "position", "rotation", "scale",
                                                     "components", "children", "template", "fields"};

// A single number fills all three axes. With two numbers, z comes from fallbackZ, whose x and y
// are not used.
Vec3 readVec(const Value& v, Vec3 fallbackZ) {
  if (v.isNumber()) {
    float f = readFloat(v);
    return {f, f, f};
  }
  if (!v.isArray() || v.asArray().size() < 2 || v.asArray().size() > 3) throwFieldType("[x, y] or [x, y, z]", v);
  const auto& a = v.asArray();
  return {readFloat(a[0]), readFloat(a[1]), a.size() > 2 ? readFloat(a[2]) : fallbackZ.z};
}

}  // namespace

// Keys that are absent leave the object's values alone, so a template's copy keeps its own
// placement except where the entry overrides it.
void SceneLoader::Build::placement(SceneObject& o, const Value& v, const std::string& path) {
  try {
    Placement& p = o.placement();
    if (const Value* pos = v.find("position")) {
      // readVec would spread a lone number over x, y and z, which makes sense for a scale but not
      // for a position.
      if (pos->isNumber()) fail(path, "position: expected [x, y] or [x, y, z]");
      // Two numbers keep the current z: a copy at z = 5 given [1, 2] ends at (1, 2, 5).
      p.setLocalPosition(readVec(*pos, {0, 0, p.localPosition().z}));
    }
    if (const Value* rot = v.find("rotation")) {
      // A lone number is a turn about z, the usual case in 2D.
      if (rot->isNumber()) {
        p.setLocalRotation(Quat::fromZ(readFloat(*rot)));
      } else {
        if (!rot->isArray() || rot->asArray().size() != 3) throwFieldType("[x, y, z] degrees", *rot);
        const auto& a = rot->asArray();
        p.setLocalRotation(Quat::euler({readFloat(a[0]), readFloat(a[1]), readFloat(a[2])}));
      }
    }
    if (const Value* sc = v.find("scale")) {
      // Unlike position, a two-number scale does not keep the copy's z: [2, 3] gives (2, 3, 1),
      // while a plain 2 gives (2, 2, 2).
      Vec3 s = readVec(*sc, {1, 1, 1});
      if (sc->isArray() && sc->asArray().size() == 2) s.z = 1;
      p.setLocalScale(s);
    }
  } catch (const LoadError& e) {
    fail(path, Error(e.error()).under("placement"));
  }
}

// Creates and attaches the component at once but leaves its fields unread, since they may name
// objects that are not built yet.
Component* SceneLoader::Build::addComponent(SceneObject& o, const Value& c, const std::string& path, size_t index) {
  std::string where = "components[" + std::to_string(index) + "]";
  if (!c.isObject()) fail(path, where + ": expected an object");
  const Value* typeName = c.find("type");
  if (!typeName || !typeName->isString()) fail(path, where + ": needs a \"type\"");
  const TypeInfo* t = engine_.types().find(typeName->asString());
  // Assets share the registry with components, so a known asset name is refused here as well.
  if (!t || t->isAsset) fail(path, "unknown component type '" + typeName->asString() + "'");
  if (!t->createComponent) fail(path, "component type '" + t->name + "' cannot be created from a file");
  auto comp = t->createComponent();
  if (const Value* en = c.find("enabled")) {
    if (!en->isBool()) fail(path, t->name + ".enabled: expected boolean");
    comp->setEnabled(en->asBool());
  }
  Component& ref = o.attach(std::move(comp));
  // The empty field name marks a full entry: applyFields reads all its keys and demands the
  // required ones.
  pending_.push_back({&ref, t, &c, path, {}});
  return &ref;
}

void SceneLoader::Build::components(SceneObject& o, const Value& list, const std::string& path) {
  if (!list.isArray()) fail(path, "components: expected an array");
  for (size_t i = 0; i < list.asArray().size(); ++i) addComponent(o, list.asArray()[i], path, i);
}

// Builds one entry and, through children, everything below it. The order matters: "fields" comes
// last because its keys may address components and children that this same entry has just added.
// Its overrides are also queued after those components' own entries, so for the same field the
// override wins.
std::unique_ptr<SceneObject> SceneLoader::Build::object(const Value& v, const std::string& parentPath, int depth) {
  if (depth > kMaxTreeDepth) fail(parentPath, "objects nested deeper than " + std::to_string(kMaxTreeDepth));
  if (!v.isObject()) fail(parentPath, "an object entry must be a JSON object");
  std::string path;
  std::unique_ptr<SceneObject> o = made(v, parentPath, path);
  // Checked after made has set the path, so that the message can name the object.
  for (const auto& [key, value] : v.asObject())
    if (!kObjectKeys.count(key)) fail(path, "unknown key '" + key + "'");
  attributes(*o, v, path);
  placement(*o, v, path);
  if (const Value* comps = v.find("components")) components(*o, *comps, path);
  if (const Value* kids = v.find("children")) children(*o, *kids, path, depth);
  if (const Value* fields = v.find("fields")) {
    if (!v.find("template")) fail(path, "\"fields\" overrides belong to template copies");
    if (!fields->isObject()) fail(path, "fields: expected an object of \"Type.field\" keys");
    for (const auto& [key, value] : fields->asObject()) fieldOverride(*o, key, value, path);
  }
  return o;
}

// The path grows as "Level/Door" and serves error messages. A copy without a name of its own
// appears in it under the template's name, and no setName is called on it.
std::unique_ptr<SceneObject> SceneLoader::Build::made(const Value& v, const std::string& parentPath,
                                                      std::string& path) {
  const Value* nameV = v.find("name");
  if (nameV && !nameV->isString()) fail(parentPath, "name: expected a string");
  std::string name = nameV ? nameV->asString() : std::string();
  const Value* templ = v.find("template");
  if (!templ) {
    if (name.empty()) fail(parentPath, "an object needs a \"name\"");
    path = parentPath.empty() ? name : parentPath + "/" + name;
    count(1, path);
    return std::make_unique<SceneObject>(engine_, name);
  }
  if (!templ->isString() || templ->asString().empty()) fail(parentPath, "template: expected a template name");
  const std::string& own = name.empty() ? templ->asString() : name;
  path = parentPath.empty() ? own : parentPath + "/" + own;
  SceneObject* t = engine_.findTemplate(templ->asString());
  if (!t) fail(path, "no template named '" + templ->asString() + "'");
  // A copy counts with its whole tree, not as one object.
  count(treeSize(*t), path);
  std::unique_ptr<SceneObject> o = EngineAccess::cloneDetached(engine_, *t);
  if (!name.empty()) o->setName(name);
  return o;
}

// "id", "tag", "layer" and "active".
void SceneLoader::Build::attributes(SceneObject& o, const Value& v, const std::string& path) {
  if (const Value* id = v.find("id")) {
    // A slash is refused because object(id) takes everything after the first one as a child path.
    if (!id->isString() || id->asString().empty() || id->asString().find('/') != std::string::npos)
      fail(path, "id: expected a plain string");
    // The id is registered while the tree is being built, which is what lets fields refer
    // forwards. Ids are unique across the whole file, not per parent.
    if (!ids_.emplace(id->asString(), &o).second) fail(path, "duplicate id '" + id->asString() + "'");
    o.fileId_ = id->asString();
  }
  if (const Value* tag = v.find("tag")) {
    if (!tag->isString()) fail(path, "tag: expected a string");
    o.setTag(tag->asString());
  }
  if (const Value* l = v.find("layer")) layer(o, *l, path);
  if (const Value* active = v.find("active")) {
    if (!active->isBool()) fail(path, "active: expected boolean");
    o.active_ = active->asBool();
  }
}

// A layer by the project's name for it or by its index.
void SceneLoader::Build::layer(SceneObject& o, const Value& layer, const std::string& path) {
  // A string is always taken as a name: "3" looks for a layer called 3, while the number 3 is the
  // index.
  if (layer.isString()) {
    int l = engine_.project().layerIndex(layer.asString());
    if (l < 0) fail(path, "unknown layer '" + layer.asString() + "'");
    o.setLayer(l);
    return;
  }
  int l = 0;
  try {
    l = readInt(layer);
  } catch (const LoadError& e) {
    // readInt does not know which object it reads for, so the path is added here.
    fail(path, Error(e.error()).under("layer"));
  }
  if (l < 0 || l > 31) fail(path, "layer must lie in 0..31");
  o.setLayer(l);
}

// A child is linked only after its own subtree is complete. It needs no parent before that, since
// placement sets local values only. If an entry below fails, the unique_ptr frees the unfinished
// branch.
void SceneLoader::Build::children(SceneObject& o, const Value& kids, const std::string& path, int depth) {
  if (!kids.isArray()) fail(path, "children: expected an array");
  for (const auto& k : kids.asArray()) {
    auto child = object(k, path, depth + 1);
    child->parent_ = &o;
    o.children_.push_back(std::move(child));
  }
}

// Splits at the first colon and then at the first dot: "Arm/Hand:Light.range" finds the child
// "Arm/Hand", the type "Light" and the field "range". Without a colon, the key addresses the
// copy's root.
void SceneLoader::Build::fieldOverride(SceneObject& o, const std::string& key, const Value& value,
                                       const std::string& path) {
  // "Type.field" on the copy's root, or "Child/Path:Type.field" below it.
  std::string target = key;
  SceneObject* on = &o;
  std::string onPath = path;
  if (auto colon = key.find(':'); colon != std::string::npos) {
    on = o.findChild(key.substr(0, colon));
    if (!on) fail(path, "fields: no child '" + key.substr(0, colon) + "'");
    onPath = path + "/" + key.substr(0, colon);
    target = key.substr(colon + 1);
  }
  auto dot = target.find('.');
  if (dot == std::string::npos) fail(path, "fields: key '" + key + "' must read \"Type.field\"");
  const TypeInfo* t = engine_.types().find(target.substr(0, dot));
  if (!t) fail(path, "fields: unknown component type '" + target.substr(0, dot) + "'");
  Component* comp = nullptr;
  // The first component of the type is taken, so a second one of the same type on that object
  // cannot be reached by an override.
  for (auto& c : on->components_)
    if (engine_.types().typeOf(*c) == t) {
      comp = c.get();
      break;
    }
  if (!comp) fail(onPath, "fields: the copy has no " + t->name);
  pending_.push_back({comp, t, &value, onPath, target.substr(dot + 1)});
}

// Must run once the whole tree is built. Fields are all read in the first pass and the types'
// checks run in a second, so a check sees values set by overrides and other components that are
// already filled.
void SceneLoader::Build::applyFields() {
  for (const auto& p : pending_) {
    void* self = p.type->self(*p.component);
    auto apply = [&](const std::string& fieldName, const Value& value) {
      const FieldInfo* f = p.type->field(fieldName);
      if (!f) fail(p.path, Error("unknown field '" + fieldName + "'").under(p.type->name));
      try {
        // The Build is passed as the ReadContext, through which a codec can look up objects by id
        // and templates by name.
        f->codec->read(f->access(self), value, *this);
      } catch (const LoadError& e) {
        fail(p.path, Error(e.error()).under(p.type->name + "." + fieldName));
      }
    };
    if (!p.fieldName.empty()) {
      apply(p.fieldName, *p.fields);
      continue;
    }
    // Only full entries must name the required fields. An override changes one field of a
    // component that already exists, so it skips this test.
    for (const auto& name : p.type->required)
      if (!p.fields->find(name))
        fail(p.path, Error("not set (this type needs it in every file)").under(p.type->name + "." + name));
    for (const auto& [key, value] : p.fields->asObject()) {
      // These two were already used by addComponent and are not fields of the type.
      if (key == "type" || key == "enabled") continue;
      apply(key, value);
    }
  }
  for (const auto& p : pending_) {
    // Overrides are skipped, so check runs at most once for a component listed in the file and not
    // for one that only came with a template's copy.
    if (!p.fieldName.empty() || !p.type->check) continue;
    try {
      p.type->check(*p.component);
    } catch (const LoadError& e) {
      fail(p.path, Error(e.error()).under(p.type->name));
    }
  }
}

// Accepts a bare name only: "level1" passes, while "a/b", "c:x", "a..b" and anything over 200
// bytes do not.
bool SceneLoader::safeName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

// A "name" key in the document is allowed but not read; the scene takes the name passed in. The
// document must stay alive until applyFields returns, as the queued fields point into it. If
// anything throws, the scene frees the objects built so far.
std::unique_ptr<Scene> SceneLoader::buildScene(const Value& document, std::string name, int buildIndex,
                                               const std::string& source) {
  if (!document.isObject()) throw LoadError(Error("a scene file must be a JSON object").inFile(source));
  const Value* objects = document.find("objects");
  if (!objects || !objects->isArray()) throw LoadError(Error("a scene file needs an \"objects\" array").inFile(source));
  for (const auto& [key, value] : document.asObject())
    if (key != "objects" && key != "name") throw LoadError(Error("unknown key '" + key + "'").inFile(source));
  Build build(engine_, source);
  auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
  for (const auto& o : objects->asArray()) {
    auto obj = build.object(o, "", 0);
    // Only roots get the scene pointer here. It stays valid after the return, because moving the
    // unique_ptr does not move the Scene.
    obj->scene_ = scene.get();
    scene->roots_.push_back(std::move(obj));
  }
  build.applyFields();
  return scene;
}

// The document is itself one object entry, with no "objects" array around it. The result belongs
// to no scene, and its ids and object count are its own.
std::unique_ptr<SceneObject> SceneLoader::buildTemplate(const Value& document, const std::string& source) {
  Build build(engine_, source);
  auto root = build.object(document, "", 0);
  build.applyFields();
  return root;
}

Value SceneLoader::writeScene(const Scene& scene) { return SceneWriter(engine_).writeScene(scene); }
Value SceneLoader::writeObject(const SceneObject& object) { return SceneWriter(engine_).writeObject(object); }

}  // namespace rc
