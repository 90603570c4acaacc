#include "platform/core/SceneWriter.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

namespace {

std::string pathWithin(const SceneObject* root, const SceneObject* o) {
  std::string path;
  for (const SceneObject* p = o; p && p != root; p = p->parent()) path = p->name() + (path.empty() ? "" : "/" + path);
  return path;
}

// Renders references relative to a subtree, so that a copy and its template compare equal field by field.
class RelativeRefs : public WriteContext {
public:
  explicit RelativeRefs(const SceneObject* root) : root_(root) {}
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
    if (!o.fileId().empty() && used.insert(o.fileId()).second) ids[&o] = o.fileId();
    for (const SceneObject* ch : written(o)) reserve(*ch);
  }

  void assign(const SceneObject& o) {
    if (!ids.count(&o)) generate(o);
    for (const SceneObject* ch : written(o)) assign(*ch);
  }

  // The children a file holds as objects of their own: all of a plain object's; of a template copy, those
  // added to it after the template's own (the template's are reached by path).
  std::function<std::vector<const SceneObject*>(const SceneObject&)> written;

  void generate(const SceneObject& o) {
    std::string base;
    for (char c : o.name()) base += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    if (base.empty()) base = "object";
    std::string id = base;
    for (int n = 2; used.count(id); ++n) id = base + "_" + std::to_string(n);
    used.insert(id);
    ids[&o] = id;
  }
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
    RelativeRefs copyRefs(&copyRoot), templRefs(&templRoot);
    std::string prefix = pathWithin(&copyRoot, &copy);
    // A copy starts with its template's components in the same order; any after them were added by the file.
    for (size_t i = 0; i < copy.components().size() && i < templ.components().size(); ++i) {
      Component* c = copy.components()[i].get();
      const TypeInfo* t = engine_.types().typeOf(*c);
      if (!t) continue;
      const Component* tc = nullptr;
      for (auto& x : templ.components())
        if (engine_.types().typeOf(*x) == t) {
          tc = x.get();
          break;
        }
      if (!tc) continue;
      void* a = t->self(*c);
      void* b = t->self(const_cast<Component&>(*tc));
      for (const auto& f : t->fields) {
        if (f.codec->write(f.access(a), copyRefs) == f.codec->write(f.access(b), templRefs)) continue;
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

Value SceneWriter::writeObject(const SceneObject& object) {
  FileRefs refs;
  fileChildren(engine_, refs);
  refs.reserve(object);
  refs.assign(object);
  return Writer(engine_, refs).object(object);
}

Value SceneWriter::writeScene(const Scene& scene) {
  FileRefs refs;
  fileChildren(engine_, refs);
  for (auto& r : scene.roots())
    if (!r->pendingDestroy()) refs.reserve(*r);
  for (auto& r : scene.roots())
    if (!r->pendingDestroy()) refs.assign(*r);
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
