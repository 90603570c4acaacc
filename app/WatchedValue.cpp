/*
 * Looks up a watch key in the running game and returns its value as JSON. A key starting with '#'
 * picks an object by name, any other key a component by type, and both ways end in fieldValue for
 * a field. A malformed key or unknown name of a type adds a message to errors and gives null; an
 * object or component that is not there gives null without a message.
 */
#include "app/WatchedValue.h"

#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace rc::app {
namespace {

using json = nlohmann::ordered_json;

// Writes a reference to an object as its name, and a null reference as an empty string.
class NameRefs : public WriteContext {
public:
  std::string refTo(const SceneObject* o) override { return o ? o->name() : std::string(); }
};

// found tells a missing field from one whose value is itself null.
json fieldValue(Engine& engine, Component& c, const std::string& fieldName, bool& found) {
  const TypeInfo* t = engine.types().typeOf(c);
  const FieldInfo* f = t ? t->field(fieldName) : nullptr;
  if (!f) {
    found = false;
    return nullptr;
  }
  found = true;
  NameRefs refs;
  return json::parse(toJson(f->codec->write(f->access(t->self(c)), refs)).dump());
}

}  // namespace

json readWatch(Engine& engine, const std::string& key, std::vector<std::string>& errors) {
  // For an empty key key[0] is the terminating zero, so it falls through to the message about
  // Type.field.
  if (key[0] == '#') {
    std::string rest = key.substr(1);
    auto dot = rest.find('.');
    if (dot == std::string::npos) {
      errors.push_back("watch '" + key + "': expected #Name.active, #Name.position or #Name.Type.field");
      return nullptr;
    }
    // Inactive objects are searched too, or "#Name.active" could not answer false. The name ends
    // at the first dot: "#Ball.Body.mass" gives "Ball" and "Body.mass", which is split again below
    // into "Body" and "mass".
    SceneObject* o = engine.findIncludingInactive(rest.substr(0, dot));
    std::string what = rest.substr(dot + 1);
    if (!o) return nullptr;
    if (what == "active") return o->activeInHierarchy();
    if (what == "position") {
      Vec3 p = o->placement().position();
      return json::array({p.x, p.y, p.z});
    }
    auto dot2 = what.find('.');
    if (dot2 == std::string::npos) {
      errors.push_back("watch '" + key + "': expected #Name.Type.field");
      return nullptr;
    }
    const TypeInfo* t = engine.types().find(what.substr(0, dot2));
    if (!t) {
      errors.push_back("watch '" + key + "': unknown type '" + what.substr(0, dot2) + "'");
      return nullptr;
    }
    // Takes the first component of exactly this type that is not destroyed. A wrong field name is
    // reported only once such a component exists.
    for (auto& c : o->components())
      if (!c->destroyed() && engine.types().typeOf(*c) == t) {
        bool found = false;
        json v = fieldValue(engine, *c, what.substr(dot2 + 1), found);
        if (!found)
          errors.push_back("watch '" + key + "': " + t->name + " has no field '" + what.substr(dot2 + 1) + "'");
        return v;
      }
    return nullptr;
  }
  auto dot = key.find('.');
  if (dot == std::string::npos) {
    errors.push_back("watch '" + key + "': expected Type.field");
    return nullptr;
  }
  const TypeInfo* t = engine.types().find(key.substr(0, dot));
  if (!t) {
    errors.push_back("watch '" + key + "': unknown type '" + key.substr(0, dot) + "'");
    return nullptr;
  }
  // Checked before looking for a component, so a misspelt field is reported even while none
  // exists. It also means found needs no test at the end.
  if (!t->field(key.substr(dot + 1))) {
    errors.push_back("watch '" + key + "': " + t->name + " has no field '" + key.substr(dot + 1) + "'");
    return nullptr;
  }
  Component* c = engine.findObjectOfType(t->id);
  if (!c) return nullptr;
  bool found = false;
  return fieldValue(engine, *c, key.substr(dot + 1), found);
}

}  // namespace rc::app
