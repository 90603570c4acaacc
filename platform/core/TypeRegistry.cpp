/*
 * Translates between document Values and C++ members through FieldCodecs, and keeps the TypeInfo
 * records that list each component type's fields and messages. The read side goes through shared
 * helpers that throw LoadError on a wrong kind or range, and a member is assigned only after its
 * whole value has parsed, so a failed read leaves it as it was. Records are reachable by name and
 * by type_index. A base must be registered before inherit copies its entries into a derived type.
 */
#include "platform/core/TypeRegistry.h"

#include <cmath>

#include "platform/core/SceneObject.h"

namespace rc {

// Does not return, so callers use the value's typed accessor right after the check without an else
// branch.
void throwFieldType(const char* expected, const Value& got) {
  throw LoadError(std::string("expected ") + expected + ", got " + Value::kindName(got.kind()));
}

static double finiteNumber(const Value& v) {
  if (!v.isNumber()) throwFieldType("number", v);
  double d = v.asNumber();
  if (!std::isfinite(d)) throw LoadError("number is not finite");
  return d;
}

float readFloat(const Value& v) {
  double d = finiteNumber(v);
  // The limit lies a little below the largest float (about 3.4e38), so the narrowing cast cannot
  // overflow to infinity.
  if (std::fabs(d) > 3.0e38) throw LoadError("number out of range");
  return static_cast<float>(d);
}

int readInt(const Value& v) {
  double d = finiteNumber(v);
  // 2.0 passes as 2, while 2.5 is refused rather than rounded.
  if (d != std::floor(d)) throw LoadError("expected a whole number, got " + std::to_string(d));
  // Has to precede the cast, since converting an out-of-range double to int is undefined
  // behaviour.
  if (d < -2147483648.0 || d > 2147483647.0) throw LoadError("whole number out of range");
  return static_cast<int>(d);
}

// Both count limits are inclusive. `what` serves as the expected form in the message for a wrong
// kind as well as for a wrong count.
static std::vector<float> readFloats(const Value& v, size_t minCount, size_t maxCount, const char* what) {
  if (!v.isArray()) throwFieldType(what, v);
  const auto& a = v.asArray();
  if (a.size() < minCount || a.size() > maxCount) throw LoadError(std::string("expected ") + what);
  std::vector<float> out;
  for (const auto& e : a) out.push_back(readFloat(e));
  return out;
}

FieldCodec FieldTraits<float>::make() {
  return plainCodec<float>(
      "number", [](float& m, const Value& v, ReadContext&) { m = readFloat(v); },
      [](const float& m, WriteContext&) { return Value(m); });
}

FieldCodec FieldTraits<double>::make() {
  return plainCodec<double>(
      "number", [](double& m, const Value& v, ReadContext&) { m = finiteNumber(v); },
      [](const double& m, WriteContext&) { return Value(m); });
}

FieldCodec FieldTraits<int>::make() {
  return plainCodec<int>(
      "whole number", [](int& m, const Value& v, ReadContext&) { m = readInt(v); },
      [](const int& m, WriteContext&) { return Value(m); });
}

FieldCodec FieldTraits<bool>::make() {
  return plainCodec<bool>(
      "boolean",
      [](bool& m, const Value& v, ReadContext&) {
        if (!v.isBool()) throwFieldType("boolean", v);
        m = v.asBool();
      },
      [](const bool& m, WriteContext&) { return Value(m); });
}

FieldCodec FieldTraits<std::string>::make() {
  return plainCodec<std::string>(
      "string",
      [](std::string& m, const Value& v, ReadContext&) {
        if (!v.isString()) throwFieldType("string", v);
        m = v.asString();
      },
      [](const std::string& m, WriteContext&) { return Value(m); });
}

FieldCodec FieldTraits<Vec2>::make() {
  return plainCodec<Vec2>(
      "[x, y]",
      [](Vec2& m, const Value& v, ReadContext&) {
        // A third number is accepted and dropped, so [1, 2, 9] reads as (1, 2), but it still has
        // to be a valid float.
        auto f = readFloats(v, 2, 3, "[x, y]");
        m = {f[0], f[1]};
      },
      [](const Vec2& m, WriteContext&) {
        return Value(Value::Array{m.x, m.y});
      });
}

FieldCodec FieldTraits<Vec3>::make() {
  return plainCodec<Vec3>(
      "[x, y, z]",
      [](Vec3& m, const Value& v, ReadContext&) {
        auto f = readFloats(v, 2, 3, "[x, y] or [x, y, z]");
        // The short form [1, 2] reads as (1, 2, 0).
        m = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
      },
      [](const Vec3& m, WriteContext&) {
        return Value(Value::Array{m.x, m.y, m.z});
      });
}

FieldCodec FieldTraits<Quat>::make() {
  return plainCodec<Quat>(
      "Euler degrees [x, y, z]",
      [](Quat& m, const Value& v, ReadContext&) {
        // A bare number is a turn about Z alone. Writing does not keep that short form: it puts
        // out three angles.
        if (v.isNumber()) {
          m = Quat::fromZ(readFloat(v));
          return;
        }
        auto f = readFloats(v, 3, 3, "[x, y, z] degrees");
        m = Quat::euler({f[0], f[1], f[2]});
      },
      [](const Quat& m, WriteContext&) {
        Vec3 e = m.eulerDegrees();
        return Value(Value::Array{e.x, e.y, e.z});
      });
}

FieldCodec FieldTraits<Color>::make() {
  return plainCodec<Color>(
      "[r, g, b, a]",
      [](Color& m, const Value& v, ReadContext&) {
        if (v.isString()) {
          // "#rrggbb" or "#rrggbbaa"
          const std::string& s = v.asString();
          if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw LoadError("colour must be \"#rrggbb[aa]\"");
          auto hex = [&](size_t i) {
            // stoi reports how many characters it consumed. "1g" stops after one and "zz" throws,
            // and both end as used != 2, so a LoadError leaves here instead of a standard library
            // exception. "80" gives 128 / 255, about 0.502.
            size_t used = 0;
            int n = 0;
            try {
              n = std::stoi(s.substr(i, 2), &used, 16);
            } catch (...) {
              used = 0;
            }
            if (used != 2) throw LoadError("colour has a bad hex digit: " + s);
            return n / 255.0f;
          };
          // The pairs start after the '#', at 1, 3, 5 and 7. Without the last pair the colour is
          // opaque.
          m = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
          return;
        }
        auto f = readFloats(v, 3, 4, "[r, g, b] or [r, g, b, a]");
        // Array components are taken as they are, with no clamping to 0..1. Writing uses this
        // array form too, so "#ff0000" is stored again as [1, 0, 0, 1].
        m = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
      },
      [](const Color& m, WriteContext&) {
        return Value(Value::Array{m.r, m.g, m.b, m.a});
      });
}

FieldCodec FieldTraits<Template>::make() {
  return plainCodec<Template>(
      "template \"@Name\"",
      [](Template& m, const Value& v, ReadContext& ctx) {
        // Null is a legal value that clears the member, and it is also what an empty Template
        // writes. A lone "@" fails the size test below.
        if (v.isNull()) {
          m = Template();
          return;
        }
        if (!v.isString() || v.asString().size() < 2 || v.asString()[0] != '@')
          throw LoadError("expected a template \"@Name\"");
        SceneObject* t = ctx.templateNamed(std::string_view(v.asString()).substr(1));
        if (!t) throw LoadError("no template named '" + v.asString().substr(1) + "'");
        m = Template(t);
      },
      [](const Template& m, WriteContext&) { return m.get() ? Value("@" + m.get()->name()) : Value(); });
}

// Null means no object. Any other value must resolve through ctx at once, so the ids a document
// refers to have to be known to the context before its fields are read.
SceneObject* readObjectRef(const Value& v, ReadContext& ctx) {
  if (v.isNull()) return nullptr;
  if (!v.isString() || v.asString().size() < 2 || v.asString()[0] != '#')
    throw LoadError("expected a reference \"#id\"");
  SceneObject* o = ctx.object(std::string_view(v.asString()).substr(1));
  if (!o) throw LoadError("dangling reference '" + v.asString() + "'");
  return o;
}

Value writeObjectRef(const SceneObject* o, WriteContext& ctx) { return o ? Value(ctx.refTo(o)) : Value(); }

// Filled in by hand because copying needs the RemapContext: ctx.map chooses the object the copy
// refers to, where a plain assignment would keep pointing at the source's target.
FieldCodec FieldTraits<Ref<SceneObject>>::make() {
  FieldCodec c;
  c.typeName = "object reference";
  c.read = [](void* m, const Value& v, ReadContext& ctx) {
    static_cast<Ref<SceneObject>*>(m)->reset(readObjectRef(v, ctx));
  };
  c.write = [](const void* m, WriteContext& ctx) {
    return writeObjectRef(static_cast<const Ref<SceneObject>*>(m)->get(), ctx);
  };
  c.copy = [](void* d, const void* s, const RemapContext& ctx) {
    SceneObject* o = static_cast<const Ref<SceneObject>*>(s)->get();
    static_cast<Ref<SceneObject>*>(d)->reset(o ? ctx.map(o) : nullptr);
  };
  return c;
}

// Accepts either a name or a whole number that belongs to a name. The lambdas capture names, get
// and set by value, so the codec outlives this call. If two names share a number, either one can
// be read, but the earlier in the list is written.
FieldCodec enumCodec(std::vector<std::pair<std::string, int>> names, std::function<int(const void*)> get,
                     std::function<void(void*, int)> set) {
  FieldCodec c;
  c.typeName = "enum";
  c.read = [names, set](void* m, const Value& v, ReadContext&) {
    if (v.isString()) {
      for (const auto& [n, i] : names)
        if (n == v.asString()) {
          set(m, i);
          return;
        }
      // Built only on failure, to list the accepted names in the message.
      std::string known;
      for (const auto& [n, i] : names) known += (known.empty() ? "" : ", ") + n;
      throw LoadError("unknown value '" + v.asString() + "' (known: " + known + ")");
    }
    int i = readInt(v);
    for (const auto& [n, k] : names)
      if (k == i) {
        set(m, i);
        return;
      }
    throw LoadError("enum value " + std::to_string(i) + " is not one of the named values");
  };
  c.write = [names, get](const void* m, WriteContext&) {
    int i = get(m);
    for (const auto& [n, k] : names)
      if (k == i) return Value(n);
    return Value(i);
  };
  c.copy = [get, set](void* d, const void* s, const RemapContext&) { set(d, get(s)); };
  return c;
}

// The first entry with the name wins, so a field copied by inherit hides one of the same name
// added after it.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MessageInfo* TypeInfo::message(std::string_view n) const {
  for (const auto& m : messages)
    if (m.name == n) return &m;
  return nullptr;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index id) {
  // The existing record is reused in place, so TypeInfo pointers handed out earlier stay valid but
  // show the new description. The old name is dropped from byName_ before the reset clears it,
  // since the new name may differ.
  if (auto it = byId_.find(id); it != byId_.end()) {
    // Registering again replaces the description (tests re-register their probes).
    byName_.erase(it->second->name);
    *it->second = TypeInfo{};
    it->second->name = name;
    it->second->id = id;
    byName_[name] = it->second;
    return *it->second;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->id = id;
  // Both indexes hold raw pointers. They survive growth of types_ because each record has its own
  // heap allocation.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[std::move(name)] = raw;
  byId_[id] = raw;
  return *raw;
}

// Does nothing if the base is not registered yet. The entries are copies, so registering the base
// again later does not update the derived type.
void TypeRegistry::inherit(TypeInfo& info, std::type_index base, std::function<void*(void*)> upcast) {
  const TypeInfo* b = find(base);
  if (!b) return;
  info.bases.push_back(base);
  // The base's list already includes its own ancestors, so one level is enough: for C from B from
  // A, C gets [B, A].
  for (auto bb : b->bases) info.bases.push_back(bb);
  // Overwrites whatever was set, so a type's own order has to be assigned after this call.
  info.executionOrder = b->executionOrder;
  for (const auto& f : b->fields) {
    FieldInfo copy = f;
    auto inner = f.access;
    // The base accessor expects a pointer to the base part, while callers pass the derived object.
    // upcast converts it first, as the two addresses can differ under multiple inheritance.
    copy.access = [inner, upcast](void* self) { return inner(upcast(self)); };
    info.fields.push_back(std::move(copy));
  }
  for (const auto& m : b->messages) {
    MessageInfo copy = m;
    auto inner = m.call;
    copy.call = [inner, upcast](void* self, const std::string& v) { inner(upcast(self), v); };
    info.messages.push_back(std::move(copy));
  }
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

// Looks up the exact runtime type. An unregistered class derived from a registered one gives null,
// not its base's record.
const TypeInfo* TypeRegistry::typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

// The type itself comes first, then its bases from nearest to farthest. An unregistered id yields
// just itself.
std::vector<std::type_index> TypeRegistry::chain(std::type_index id) const {
  std::vector<std::type_index> out{id};
  if (const TypeInfo* t = find(id))
    for (auto b : t->bases) out.push_back(b);
  return out;
}

}  // namespace rc
