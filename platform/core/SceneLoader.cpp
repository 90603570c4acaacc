/*
 * Turns parsed JSON documents into trees of scene objects, and such trees back into JSON. Reading
 * takes two passes over one Build: the first creates objects and components and records ids, the
 * second decodes the queued component fields, so a reference may point to an object that stands
 * later in the file. Writing also has an order: ids already known from a file are reserved, the
 * remaining objects get generated ones, and then the Writer emits what differs from a default or
 * from the object's template. Problems found while reading are thrown as LoadError, with the
 * source and, inside an object, its path.
 */
#include "platform/core/SceneLoader.h"

#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

namespace {

// Bounds the recursion of Build::object. Top-level entries have depth 0, so depth 64 is still
// accepted and depth 65 fails. Only nesting written in the file counts, not the levels inside a
// cloned template.
constexpr int kMaxTreeDepth = 64;

}  // namespace

// One file's build: ids, the components waiting for their fields, and the error context.
class SceneLoader::Build : public ReadContext {
public:
  // Keeps references to both arguments, so the source string must outlive the Build. Both callers
  // use a local Build within one call.
  Build(Engine& engine, const std::string& source) : engine_(engine), source_(source) {}

  Engine& engine() override { return engine_; }
  SceneObject* templateNamed(std::string_view name) override { return engine_.findTemplate(name); }
  // Resolves a reference such as "robot/Arm/Hand": "robot" is looked up among the ids and
  // "Arm/Hand" goes to findChild on that object. Ids may not contain a slash, so the first slash
  // is where the id ends. An unknown id gives null. The answer is complete only once the whole
  // tree is built, which is why fields are decoded afterwards.
  SceneObject* object(std::string_view id) override {
    std::string_view head = id.substr(0, id.find('/'));
    auto it = ids_.find(std::string(head));
    if (it == ids_.end()) return nullptr;
    if (head.size() == id.size()) return it->second;
    return it->second->findChild(id.substr(head.size() + 1));
  }

  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw LoadError(source_ + ": object '" + path + "': " + what);
  }

  // One unit of work for applyFields: a whole component entry or a single override. `fields`
  // points into the caller's document, which must therefore stay alive and unchanged until
  // applyFields has run.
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
  Component* addComponent(SceneObject& o, const Value& c, const std::string& path, size_t index);

  Engine& engine_;
  const std::string& source_;
  // Shared by all roots of the build, so an id must be unique in the whole file and not just among
  // siblings. The pointers do not own; the objects belong to the tree under construction.
  std::unordered_map<std::string, SceneObject*> ids_;
  // Kept in the order of discovery. An object's own components come before its "fields" overrides,
  // so where both set the same field the override is applied last and wins.
  std::vector<PendingFields> pending_;
};

namespace {

const std::unordered_set<std::string> kObjectKeys = {"name",  "id",       "tag",        "layer",    "active",
                                                     "position", "rotation", "scale",   "components",
                                                     "children", "template", "fields"};

// A lone number fills all three axes: 2 gives {2, 2, 2}. Two elements take z from the fallback,
// whose x and y are not used: [4, 5] with a fallback z of 7 gives {4, 5, 7}.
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

// Applies only the keys that are present, so a template copy keeps its cloned value for each one
// left out.
void SceneLoader::Build::placement(SceneObject& o, const Value& v, const std::string& path) {
  try {
    Placement& p = o.placement();
    if (const Value* pos = v.find("position")) {
      // readVec would take a lone 5 as {5, 5, 5}, which suits a uniform scale but not a position,
      // so it is refused first.
      if (pos->isNumber()) fail(path, "position: expected [x, y] or [x, y, z]");
      // The object's present z is the fallback, so a two-element position on a template copy keeps
      // the depth it was cloned with.
      p.setLocalPosition(readVec(*pos, {0, 0, p.localPosition().z}));
    }
    if (const Value* rot = v.find("rotation")) {
      // A single number is a turn about the z axis alone, the usual case in 2D; the array form
      // gives all three angles.
      if (rot->isNumber()) {
        p.setLocalRotation(Quat::fromZ(readFloat(*rot)));
      } else {
        if (!rot->isArray() || rot->asArray().size() != 3) throwFieldType("[x, y, z] degrees", *rot);
        const auto& a = rot->asArray();
        p.setLocalRotation(Quat::euler({readFloat(a[0]), readFloat(a[1]), readFloat(a[2])}));
      }
    }
    if (const Value* sc = v.find("scale")) {
      // Unlike position, a two-element scale does not keep the present z: [2, 3] gives {2, 3, 1}
      // even on a copy whose template had another z.
      Vec3 s = readVec(*sc, {1, 1, 1});
      if (sc->isArray() && sc->asArray().size() == 2) s.z = 1;
      p.setLocalScale(s);
    }
  } catch (const LoadError& e) {
    fail(path, std::string("placement: ") + e.what());
  }
}

// Creates and attaches the component but reads only "type" and "enabled". The other keys wait in
// pending_, since they may refer to objects that have not been built yet.
Component* SceneLoader::Build::addComponent(SceneObject& o, const Value& c, const std::string& path, size_t index) {
  std::string where = "components[" + std::to_string(index) + "]";
  if (!c.isObject()) fail(path, where + ": expected an object");
  const Value* typeName = c.find("type");
  if (!typeName || !typeName->isString()) fail(path, where + ": needs a \"type\"");
  const TypeInfo* t = engine_.types().find(typeName->asString());
  // The registry holds asset types as well, so a name that is found may still not be a component.
  if (!t || t->isAsset) fail(path, "unknown component type '" + typeName->asString() + "'");
  if (!t->createComponent) fail(path, "component type '" + t->name + "' cannot be created from a file");
  auto comp = t->createComponent();
  if (const Value* en = c.find("enabled")) {
    if (!en->isBool()) fail(path, t->name + ".enabled: expected boolean");
    // Set before attach, so the component already has its final flag when the object receives it.
    comp->setEnabled(en->asBool());
  }
  Component& ref = o.attach(std::move(comp));
  // The empty field name marks a whole entry: applyFields then goes through all its keys, checks
  // the required ones and runs the type's check.
  pending_.push_back({&ref, t, &c, path, {}});
  return &ref;
}

void SceneLoader::Build::components(SceneObject& o, const Value& list, const std::string& path) {
  if (!list.isArray()) fail(path, "components: expected an array");
  for (size_t i = 0; i < list.asArray().size(); ++i) addComponent(o, list.asArray()[i], path, i);
}

// Builds one entry and, by recursion, its children. The caller owns the result and links it to its
// parent or scene. The path is used in error messages only. If anything throws, the unique_ptrs
// release what was built so far.
std::unique_ptr<SceneObject> SceneLoader::Build::object(const Value& v, const std::string& parentPath, int depth) {
  if (depth > kMaxTreeDepth) fail(parentPath, "objects nested deeper than " + std::to_string(kMaxTreeDepth));
  if (!v.isObject()) fail(parentPath, "an object entry must be a JSON object");
  const Value* nameV = v.find("name");
  if (nameV && !nameV->isString()) fail(parentPath, "name: expected a string");
  std::string name = nameV ? nameV->asString() : std::string();
  const Value* templ = v.find("template");

  std::unique_ptr<SceneObject> o;
  std::string path;
  if (templ) {
    if (!templ->isString() || templ->asString().empty()) fail(parentPath, "template: expected a template name");
    // An unnamed copy is reported under its template's name: template "Coin" below "Level" gives
    // the path "Level/Coin".
    path = parentPath.empty() ? (name.empty() ? templ->asString() : name) : parentPath + "/" + (name.empty() ? templ->asString() : name);
    SceneObject* t = engine_.findTemplate(templ->asString());
    if (!t) fail(path, "no template named '" + templ->asString() + "'");
    o = engine_.cloneDetached(*t);
    if (!name.empty()) o->setName(name);
  } else {
    if (name.empty()) fail(parentPath, "an object needs a \"name\"");
    path = parentPath.empty() ? name : parentPath + "/" + name;
    o = std::make_unique<SceneObject>(engine_, name);
  }

  // Unknown keys are errors, so a misspelt "postion" stops the load instead of being silently
  // ignored.
  for (const auto& [key, value] : v.asObject())
    if (!kObjectKeys.count(key)) fail(path, "unknown key '" + key + "'");

  if (const Value* id = v.find("id")) {
    // A slash is refused because references use it to separate the id from a child path.
    if (!id->isString() || id->asString().empty() || id->asString().find('/') != std::string::npos)
      fail(path, "id: expected a plain string");
    if (!ids_.emplace(id->asString(), o.get()).second) fail(path, "duplicate id '" + id->asString() + "'");
    // Remembered on the object so that FileRefs::reserve can give it the same id when it is
    // written again.
    o->fileId_ = id->asString();
  }
  if (const Value* tag = v.find("tag")) {
    if (!tag->isString()) fail(path, "tag: expected a string");
    o->setTag(tag->asString());
  }
  if (const Value* layer = v.find("layer")) {
    if (layer->isString()) {
      int l = engine_.project().layerIndex(layer->asString());
      if (l < 0) fail(path, "unknown layer '" + layer->asString() + "'");
      o->setLayer(l);
    } else {
      int l = 0;
      try {
        l = readInt(*layer);
      } catch (const LoadError& e) {
        fail(path, std::string("layer: ") + e.what());
      }
      // Project has 32 layers and its collides() masks the index with 31, so a layer of 32 would
      // be taken for layer 0 there.
      if (l < 0 || l > 31) fail(path, "layer must lie in 0..31");
      o->setLayer(l);
    }
  }
  if (const Value* active = v.find("active")) {
    if (!active->isBool()) fail(path, "active: expected boolean");
    o->active_ = active->asBool();
  }
  placement(*o, v, path);
  if (const Value* comps = v.find("components")) components(*o, *comps, path);
  if (const Value* kids = v.find("children")) {
    if (!kids->isArray()) fail(path, "children: expected an array");
    for (const auto& k : kids->asArray()) {
      // File children are appended after those cloned from the template. The writer depends on
      // this order to tell the two groups apart by position.
      auto child = object(k, path, depth + 1);
      child->parent_ = o.get();
      o->children_.push_back(std::move(child));
    }
  }
  // Comes after components and children, so an override's child path and type are looked up on the
  // finished object.
  if (const Value* fields = v.find("fields")) {
    if (!templ) fail(path, "\"fields\" overrides belong to template copies");
    if (!fields->isObject()) fail(path, "fields: expected an object of \"Type.field\" keys");
    for (const auto& [key, value] : fields->asObject()) {
      // "Type.field" on the copy's root, or "Child/Path:Type.field" below it.
      std::string target = key;
      SceneObject* on = o.get();
      std::string onPath = path;
      // For "Arm/Hand:Sprite.color" the part before the colon selects the child "Arm/Hand" and
      // leaves "Sprite.color", which the first dot then splits into type "Sprite" and field
      // "color". Without a colon the copy's root is meant.
      if (auto colon = key.find(':'); colon != std::string::npos) {
        on = o->findChild(key.substr(0, colon));
        if (!on) fail(path, "fields: no child '" + key.substr(0, colon) + "'");
        onPath = path + "/" + key.substr(0, colon);
        target = key.substr(colon + 1);
      }
      auto dot = target.find('.');
      if (dot == std::string::npos) fail(path, "fields: key '" + key + "' must read \"Type.field\"");
      const TypeInfo* t = engine_.types().find(target.substr(0, dot));
      if (!t) fail(path, "fields: unknown component type '" + target.substr(0, dot) + "'");
      Component* comp = nullptr;
      // The first component whose registered type is t receives the override.
      for (auto& c : on->components_)
        if (engine_.types().typeOf(*c) == t) { comp = c.get(); break; }
      if (!comp) fail(onPath, "fields: the copy has no " + t->name);
      pending_.push_back({comp, t, &value, onPath, target.substr(dot + 1)});
    }
  }
  return o;
}

// Must run once the whole tree exists. All fields are decoded before any check runs, so a check
// sees the final values, overrides included, of every component in the build.
void SceneLoader::Build::applyFields() {
  for (const auto& p : pending_) {
    // The untyped address that each field's access() starts from to reach its member.
    void* self = p.type->self(*p.component);
    auto apply = [&](const std::string& fieldName, const Value& value) {
      const FieldInfo* f = p.type->field(fieldName);
      if (!f) fail(p.path, p.type->name + ": unknown field '" + fieldName + "'");
      try {
        // Passes this Build as the read context, which is how a codec resolves object ids and
        // template names.
        f->codec->read(f->access(self), value, *this);
      } catch (const LoadError& e) {
        fail(p.path, p.type->name + "." + fieldName + ": " + e.what());
      }
    };
    if (!p.fieldName.empty()) {
      apply(p.fieldName, *p.fields);
      continue;
    }
    // Tests for the key's presence in the entry, whatever its value. Single overrides have left
    // the loop body above and are not held to this.
    for (const auto& name : p.type->required)
      if (!p.fields->find(name)) fail(p.path, p.type->name + "." + name + ": not set (this type needs it in every file)");
    for (const auto& [key, value] : p.fields->asObject()) {
      // Already consumed by addComponent; as they are not registered fields, apply would reject
      // them as unknown.
      if (key == "type" || key == "enabled") continue;
      apply(key, value);
    }
  }
  for (const auto& p : pending_) {
    // Runs once for each component entry that has a check; single overrides are passed over.
    if (!p.fieldName.empty() || !p.type->check) continue;
    try {
      p.type->check(*p.component);
    } catch (const LoadError& e) {
      fail(p.path, p.type->name + ": " + e.what());
    }
  }
}

// Accepts a bare name of 1 to 200 bytes, without separators, colon, NUL or "..", so that it cannot
// point to another folder when put into a path. "Level1" passes; "a/b" and "a..b" do not.
bool SceneLoader::safeName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
  return true;
}

std::unique_ptr<Scene> SceneLoader::buildScene(const Value& document, std::string name, int buildIndex,
                                               const std::string& source) {
  if (!document.isObject()) throw LoadError(source + ": a scene file must be a JSON object");
  const Value* objects = document.find("objects");
  if (!objects || !objects->isArray()) throw LoadError(source + ": a scene file needs an \"objects\" array");
  for (const auto& [key, value] : document.asObject())
    if (key != "objects" && key != "name") throw LoadError(source + ": unknown key '" + key + "'");
  Build build(engine_, source);
  // The scene's name comes from the parameter; a "name" key in the document is accepted but not
  // read. The scene is created before its roots because each of them stores a pointer to it.
  auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
  for (const auto& o : objects->asArray()) {
    auto obj = build.object(o, "", 0);
    obj->scene_ = scene.get();
    scene->roots_.push_back(std::move(obj));
  }
  // Only after the last root, so that a field in the first root can refer to an object in the last
  // one.
  build.applyFields();
  return scene;
}

// Here the document itself is the one root object, without an "objects" array around it, and it is
// not put into a scene.
std::unique_ptr<SceneObject> SceneLoader::buildTemplate(const Value& document, const std::string& source) {
  Build build(engine_, source);
  auto root = build.object(document, "", 0);
  build.applyFields();
  return root;
}

}  // namespace rc

// ---------------------------------------------------------------------------------------------------------
// The scene writer
// ---------------------------------------------------------------------------------------------------------
namespace rc {

namespace {

// Names from just below root down to o, joined by slashes: for Barrel in Turret in root Tank it
// gives "Turret/Barrel". It is empty when o is root; with a null root the path starts at the
// topmost ancestor.
std::string pathWithin(const SceneObject* root, const SceneObject* o) {
  std::string path;
  for (const SceneObject* p = o; p && p != root; p = p->parent()) path = p->name() + (path.empty() ? "" : "/" + path);
  return path;
}

// Renders references relative to a subtree, so that a copy and its template compare equal field by field.
class RelativeRefs : public WriteContext {
public:
  // A null root means no subtree, so each reference is rendered in the "=Name" form.
  explicit RelativeRefs(const SceneObject* root) : root_(root) {}
  // A copy's reference to its own child Turret and the template's reference to its own Turret both
  // give "#./Turret", so they count as equal although the objects differ. The strings serve
  // comparison only; what goes into the file is rendered by FileRefs.
  std::string refTo(const SceneObject* o) override {
    if (root_ && o == root_) return "#.";
    if (root_ && root_->isAncestorOf(*o)) return "#./" + pathWithin(root_, o);
    return "=" + o->name();
  }

private:
  const SceneObject* root_;
};

// The references of one file: every written object has an id; an object inside a template copy is reached as
// "#copyId/Child/Path"; objects outside the file cannot be referred to and are written as null.
class FileRefs : public WriteContext {
public:
  std::unordered_map<const SceneObject*, std::string> ids;
  std::unordered_set<std::string> used;

  // The ids the objects had in their file come first, so a generated id never takes one of them.
  void reserve(const SceneObject& o) {
    // If two objects carry the same file id, the first one visited keeps it and assign() generates
    // another for the second.
    if (!o.fileId().empty() && used.insert(o.fileId()).second) ids[&o] = o.fileId();
    for (const SceneObject* ch : written(o)) reserve(*ch);
  }

  // Run it only after reserve() has covered every root, or a generated id could take one that a
  // later object brings from its file.
  void assign(const SceneObject& o) {
    if (!ids.count(&o)) generate(o);
    for (const SceneObject* ch : written(o)) assign(*ch);
  }

  // The children a file holds as objects of their own: all of a plain object's; of a template copy, those
  // added to it after the template's own (the template's are reached by path).
  std::function<std::vector<const SceneObject*>(const SceneObject&)> written;

  void generate(const SceneObject& o) {
    std::string base;
    // The cast matters: isalnum is undefined for a negative char, which bytes of non-ASCII names
    // can be.
    for (char c : o.name()) base += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    if (base.empty()) base = "object";
    std::string id = base;
    // Numbering starts at 2: with "Fire_Ball" taken, another object named "Fire Ball" becomes
    // "Fire_Ball_2".
    for (int n = 2; used.count(id); ++n) id = base + "_" + std::to_string(n);
    used.insert(id);
    ids[&o] = id;
  }
  // Climbs from the target to the nearest ancestor with an id, collecting names on the way. Hand
  // in Arm, inside a copy with id "robot", gives "#robot/Arm/Hand".
  std::string refTo(const SceneObject* o) override {
    std::string tail;
    for (const SceneObject* r = o; r; r = r->parent()) {
      if (auto it = ids.find(r); it != ids.end()) return "#" + it->second + (tail.empty() ? "" : "/" + tail);
      tail = r->name() + (tail.empty() ? "" : "/" + tail);
    }
    return {};
  }
};

class Writer {
public:
  Writer(Engine& engine, FileRefs& refs) : engine_(engine), refs_(refs) {}

  // Expects refs_ to hold an id for o and for each descendant that is written, so assign() must
  // have run before.
  Value object(const SceneObject& o) {
    Value out;
    SceneObject* templ = o.templateName().empty() ? nullptr : engine_.findTemplate(o.templateName());
    if (templ) {
      out.set("template", o.templateName());
      if (o.name() != templ->name()) out.set("name", o.name());
    } else {
      out.set("name", o.name());
    }
    out.set("id", refs_.ids[&o]);
    // The yardstick is what the loader would start from: the template's tag and layer for a copy,
    // "Untagged" and 0 for a plain object.
    if (o.tag() != (templ ? templ->tag() : std::string("Untagged"))) out.set("tag", o.tag());
    if (o.layer() != (templ ? templ->layer() : 0)) out.set("layer", o.layer());
    if (!o.activeSelf()) out.set("active", false);
    placement(o, out);
    if (templ) {
      Value fields;
      diff(o, *templ, o, *templ, fields);
      if (!fields.asObject().empty()) out.set("fields", std::move(fields));
    }
    // A template copy's own components are in its overrides; what a file added to the copy is written here.
    size_t ownComponents = templ ? templ->components().size() : 0;
    Value comps = components(o, ownComponents);
    if (!comps.asArray().empty()) out.set("components", std::move(comps));
    Value kids;
    kids.array();
    for (const SceneObject* ch : refs_.written(o))
      if (!ch->pendingDestroy()) kids.array().push_back(object(*ch));
    if (!kids.asArray().empty()) out.set("children", std::move(kids));
    return out;
  }

private:
  static void placement(const SceneObject& o, Value& out) {
    const Placement& p = o.placement();
    Vec3 pos = p.localPosition();
    if (!(pos == Vec3{})) out.set("position", Value::Array{pos.x, pos.y, pos.z});
    if (!(p.localRotation() == Quat{})) {
      // Written as three angles even for a plain turn about z; Build::placement reads this form
      // through Quat::euler.
      Vec3 e = p.localEulerAngles();
      out.set("rotation", Value::Array{e.x, e.y, e.z});
    }
    Vec3 s = p.localScale();
    if (!(s == Vec3{1, 1, 1})) out.set("scale", Value::Array{s.x, s.y, s.z});
  }

  // Each component with the fields that differ from a fresh one of its type.
  Value components(const SceneObject& o, size_t skip) {
    Value list;
    list.array();
    for (auto& c : o.components()) {
      // Counted before the destroyed test, so `skip` stands for positions in the list, not for
      // living components.
      if (skip > 0) {
        --skip;
        continue;
      }
      if (c->destroyed()) continue;
      const TypeInfo* t = engine_.types().typeOf(*c);
      if (!t) continue;  // an unregistered component cannot be stored
      Value entry;
      entry.set("type", t->name);
      if (!c->enabled()) entry.set("enabled", false);
      // A newly created component supplies the defaults, and fields that encode the same are left
      // out. For a type without a factory there is nothing to compare with, so every field is
      // written.
      std::unique_ptr<Component> fresh = t->createComponent ? t->createComponent() : nullptr;
      void* self = t->self(*c);
      void* freshSelf = fresh ? t->self(*fresh) : nullptr;
      RelativeRefs none(nullptr);
      for (const auto& f : t->fields) {
        Value v = f.codec->write(f.access(self), refs_);
        if (freshSelf && f.codec->write(f.access(freshSelf), none) == v) continue;
        entry.set(f.name, std::move(v));
      }
      list.array().push_back(std::move(entry));
    }
    return list;
  }

  // The overrides of a template copy: every field whose value differs from the template's, at matching paths.
  void diff(const SceneObject& copyRoot, const SceneObject& templRoot, const SceneObject& copy,
            const SceneObject& templ, Value& fields) {
    // Each side renders references relative to its own root, so links within the subtree compare
    // equal. The roots stay the same through the recursion while copy and templ descend together.
    RelativeRefs copyRefs(&copyRoot), templRefs(&templRoot);
    std::string prefix = pathWithin(&copyRoot, &copy);
    // A copy starts with its template's components in the same order; any after them were added by the file.
    for (size_t i = 0; i < copy.components().size() && i < templ.components().size(); ++i) {
      Component* c = copy.components()[i].get();
      const TypeInfo* t = engine_.types().typeOf(*c);
      if (!t) continue;
      const Component* tc = nullptr;
      for (auto& x : templ.components())
        if (engine_.types().typeOf(*x) == t) { tc = x.get(); break; }
      if (!tc) continue;
      void* a = t->self(*c);
      void* b = t->self(const_cast<Component&>(*tc));
      for (const auto& f : t->fields) {
        if (f.codec->write(f.access(a), copyRefs) == f.codec->write(f.access(b), templRefs)) continue;
        // The comparison used relative references, but the stored value is encoded again with the
        // file's ids. With prefix "Turret", type "Sprite" and field "color" the key is
        // "Turret:Sprite.color", the form Build::object splits again.
        fields.set((prefix.empty() ? "" : prefix + ":") + t->name + "." + f.name, f.codec->write(f.access(a), refs_));
      }
    }
    // Children past the template's own were added by the file and are written whole.
    for (size_t i = 0; i < copy.children().size() && i < templ.children().size(); ++i)
      if (SceneObject* tch = templ.findChild(copy.children()[i]->name()))
        diff(copyRoot, templRoot, *copy.children()[i], *tch, fields);
  }

  Engine& engine_;
  FileRefs& refs_;
};

}  // namespace

namespace {
// Installs the rule for which children are written as entries. With two children in the template
// and three in the copy, only the one at index 2 is listed. This relies on the template's children
// staying first in the copy. The lambda holds the engine by reference, so refs must not outlive
// it.
void fileChildren(Engine& engine, FileRefs& refs) {
  refs.written = [&engine](const SceneObject& o) {
    std::vector<const SceneObject*> out;
    size_t skip = 0;
    if (!o.templateName().empty()) {
      SceneObject* templ = engine.findTemplate(o.templateName());
      skip = templ && templ != &o ? templ->children().size() : o.children().size();
    }
    for (size_t i = skip; i < o.children().size(); ++i) out.push_back(o.children()[i].get());
    return out;
  };
}
}  // namespace

Value SceneLoader::writeObject(const SceneObject& object) {
  FileRefs refs;
  // Has to come first: reserve and assign both call `written`, and calling an empty std::function
  // throws.
  fileChildren(engine_, refs);
  refs.reserve(object);
  refs.assign(object);
  return Writer(engine_, refs).object(object);
}

Value SceneLoader::writeScene(const Scene& scene) {
  FileRefs refs;
  fileChildren(engine_, refs);
  // Reserving covers all roots before any id is generated. If the first root, named Coin, has no
  // id and the second brings "Coin" from its file, the first becomes "Coin_2" and the second keeps
  // its own.
  for (auto& r : scene.roots())
    if (!r->pendingDestroy()) refs.reserve(*r);
  for (auto& r : scene.roots())
    if (!r->pendingDestroy()) refs.assign(*r);
  // Writing starts when all ids are assigned, so a reference from an early root to a later one
  // already finds its id.
  Writer writer(engine_, refs);
  Value objects;
  objects.array();
  for (auto& r : scene.roots())
    if (!r->pendingDestroy()) objects.array().push_back(writer.object(*r));
  Value doc;
  doc.set("objects", std::move(objects));
  return doc;
}

}  // namespace rc
