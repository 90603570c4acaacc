#pragma once
// The type registry: what the engine knows about component types and asset types by name.
//
// Every type that a scene file, a template, an asset file, a copy, a watch or a message by name may reach is
// registered once at start-up (platform types by registerPlatformTypes, game types by the game):
//
//   types.component<PlayerControl>("PlayerControl")
//       .field("timeBetweenBirdSpawn", &PlayerControl::timeBetweenBirdSpawn, "seconds between two shots")
//       .field("CannonDir", &PlayerControl::CannonDir, "the gun's pivot")
//       .message("RewardCallBack", &PlayerControl::RewardCallBack)
//       .order(-100);
//
// A field's description is one line for level authors: docs/components.md, which `ricochet components` makes
// from the registry, lists every type with its fields, their types, defaults and descriptions.
//
// Each type's registration stands at the end of its class's .cpp, as a block the folder's list runs:
//
//   RC_REGISTRATION(PlayerControl) {          // in PlayerControl.cpp
//     types.component<PlayerControl>("PlayerControl").field(...)...;
//   }
//   RC_RUN_REGISTRATION(PlayerControl);       // in the folder's list (game/core/GameCoreTypes.cpp)
//
// The lists are written out, one line per type, rather than collected by static registrar objects: their
// order is the registration order (a base before the types derived from it, the same on every build and
// linker), nothing depends on static initialisation or on the linker keeping unreferenced objects of a
// static library, and a test can register one folder alone. scripts/check-registrations fails when a block
// is missing from its folder's list (a listed block that does not exist fails to link).
//
// A field's member type picks its codec (FieldTraits<M>): numbers, bool, string, vectors, colours, Ref<...>,
// templates, enums (enumField), asset handles and std::vector of any of these. Other platform modules add
// codecs for their own value types by specialising FieldTraits. Registration is not thread-safe: do it before
// the first frame.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Error.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace rc {

class SceneObject;
class Engine;

// A handle to a template object (an authored object outside every scene, "@Name" in files).
// Templates live for the whole run, so the handle is a plain pointer.
class Template {
public:
  Template() = default;
  explicit Template(SceneObject* object) : object_(object) {}
  SceneObject* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const Template&) const = default;

private:
  SceneObject* object_ = nullptr;
};

// What a codec may ask while reading a value from a file.
class ReadContext {
public:
  virtual ~ReadContext() = default;
  virtual SceneObject* object(std::string_view id) = 0;           // "#id" (or "#id/Child/Path"); null if unknown
  virtual SceneObject* templateNamed(std::string_view name) = 0;  // "@Name"; null if unknown
  virtual Engine& engine() = 0;
};

// What a codec may ask while writing a value out.
class WriteContext {
public:
  virtual ~WriteContext() = default;
  // "#id" for an object of the file being written, "@Name" for a template, or a plain name otherwise.
  virtual std::string refTo(const SceneObject* object) = 0;
};

// While copying: maps objects and components of the original subtree to their copies (others map to themselves).
class RemapContext {
public:
  virtual ~RemapContext() = default;
  virtual SceneObject* map(SceneObject* original) const = 0;
  virtual Component* map(Component* original) const = 0;
};

// How one C++ member type is read, written and copied. `member` points at the field.
struct FieldCodec {
  std::string typeName;
  std::function<void(void* member, const Value& in, ReadContext& ctx)> read;  // throws LoadError
  std::function<Value(const void* member, WriteContext& ctx)> write;
  std::function<void(void* dst, const void* src, const RemapContext& ctx)> copy;
};

// Specialise for a member type to give it a codec (see the definitions below for the built-in ones).
template <class M, class Enable = void>
struct FieldTraits;

// Shared helpers for codecs.
[[noreturn]] void throwFieldType(const char* expected, const Value& got);
float readFloat(const Value& v);
int readInt(const Value& v);

template <class M>
const FieldCodec& codecFor() {
  static const FieldCodec codec = FieldTraits<M>::make();
  return codec;
}

template <class M>
FieldCodec plainCodec(std::string name, std::function<void(M&, const Value&, ReadContext&)> rd,
                      std::function<Value(const M&, WriteContext&)> wr) {
  FieldCodec c;
  c.typeName = std::move(name);
  c.read = [rd](void* m, const Value& v, ReadContext& ctx) { rd(*static_cast<M*>(m), v, ctx); };
  c.write = [wr](const void* m, WriteContext& ctx) { return wr(*static_cast<const M*>(m), ctx); };
  c.copy = [](void* d, const void* s, const RemapContext&) { *static_cast<M*>(d) = *static_cast<const M*>(s); };
  return c;
}

template <>
struct FieldTraits<float> {
  static FieldCodec make();
};
template <>
struct FieldTraits<double> {
  static FieldCodec make();
};
template <>
struct FieldTraits<int> {
  static FieldCodec make();
};
template <>
struct FieldTraits<bool> {
  static FieldCodec make();
};
template <>
struct FieldTraits<std::string> {
  static FieldCodec make();
};
template <>
struct FieldTraits<Vec2> {
  static FieldCodec make();
};
template <>
struct FieldTraits<Vec3> {
  static FieldCodec make();
};
template <>
struct FieldTraits<Quat> {
  static FieldCodec make();
};  // Euler degrees in files
template <>
struct FieldTraits<Color> {
  static FieldCodec make();
};
template <>
struct FieldTraits<Template> {
  static FieldCodec make();
};
template <>
struct FieldTraits<Ref<SceneObject>> {
  static FieldCodec make();
};

// Value → object reference, shared by the Ref codecs. Accepts "#id" (file-local) and null.
SceneObject* readObjectRef(const Value& v, ReadContext& ctx);
Value writeObjectRef(const SceneObject* o, WriteContext& ctx);

// Ref to a component: "#id" picks that object's first component of type T.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static FieldCodec make() {
    FieldCodec c;
    c.typeName = "component reference";
    c.read = [](void* m, const Value& v, ReadContext& ctx) {
      auto& ref = *static_cast<Ref<T>*>(m);
      SceneObject* o = readObjectRef(v, ctx);
      if (!o) {
        ref.reset();
        return;
      }
      T* t = o->template getComponent<T>();
      if (!t) throw LoadError("'" + v.asString() + "' has no component of the field's type");
      ref.reset(t);
    };
    c.write = [](const void* m, WriteContext& ctx) {
      const T* t = static_cast<const Ref<T>*>(m)->get();
      return t ? writeObjectRef(&t->object(), ctx) : Value();
    };
    c.copy = [](void* d, const void* s, const RemapContext& ctx) {
      T* t = static_cast<const Ref<T>*>(s)->get();
      static_cast<Ref<T>*>(d)->reset(t ? dynamic_cast<T*>(ctx.map(t)) : nullptr);
    };
    return c;
  }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static FieldCodec make() {
    FieldCodec c;
    const FieldCodec& inner = codecFor<E>();
    c.typeName = "list of " + inner.typeName;
    c.read = [&inner](void* m, const Value& v, ReadContext& ctx) {
      if (!v.isArray()) throwFieldType("array", v);
      auto& list = *static_cast<std::vector<E>*>(m);
      list.clear();
      list.resize(v.asArray().size());
      for (size_t i = 0; i < list.size(); ++i) {
        try {
          inner.read(&list[i], v.asArray()[i], ctx);
        } catch (const LoadError& e) {
          throw LoadError(Error(e.error()).under("item " + std::to_string(i)));
        }
      }
    };
    c.write = [&inner](const void* m, WriteContext& ctx) {
      Value out;
      auto& arr = out.array();
      for (const auto& e : *static_cast<const std::vector<E>*>(m)) arr.push_back(inner.write(&e, ctx));
      return out;
    };
    c.copy = [&inner](void* d, const void* s, const RemapContext& ctx) {
      auto& dst = *static_cast<std::vector<E>*>(d);
      const auto& src = *static_cast<const std::vector<E>*>(s);
      dst.clear();
      dst.resize(src.size());
      for (size_t i = 0; i < src.size(); ++i) inner.copy(&dst[i], &src[i], ctx);
    };
    return c;
  }
};

// Enum fields: by name or by number in files; written by name.
FieldCodec enumCodec(std::vector<std::pair<std::string, int>> names, std::function<int(const void*)> get,
                     std::function<void(void*, int)> set);

// Codec for a plain struct read as a JSON object of its fields, for lists of records inside assets:
//   template <> struct rc::FieldTraits<Jov_LevelBullets> {
//     static rc::FieldCodec make() { return rc::RecordCodec<Jov_LevelBullets>("level").field("shots", &Jov_LevelBullets::shots).build(); }
//   };
template <class T>
class RecordCodec {
public:
  explicit RecordCodec(std::string typeName) { codec_.typeName = std::move(typeName); }
  template <class M>
  RecordCodec& field(std::string name, M T::*member) {
    const FieldCodec* inner = &codecFor<M>();
    fields_->push_back({std::move(name), inner, [member](T& t) -> void* { return &(t.*member); }});
    return *this;
  }
  FieldCodec build() {
    auto fields = fields_;
    std::string typeName = codec_.typeName;
    codec_.read = [fields, typeName](void* m, const Value& v, ReadContext& ctx) {
      if (!v.isObject()) throwFieldType("object", v);
      T& t = *static_cast<T*>(m);
      for (const auto& [key, value] : v.asObject()) {
        const Entry* e = nullptr;
        for (const auto& f : *fields)
          if (f.name == key) e = &f;
        if (!e) throw LoadError(typeName + ": unknown field '" + key + "'");
        try {
          e->codec->read(e->access(t), value, ctx);
        } catch (const LoadError& err) {
          throw LoadError(Error(err.error()).under(key));
        }
      }
    };
    codec_.write = [fields](const void* m, WriteContext& ctx) {
      Value out;
      T& t = *static_cast<T*>(const_cast<void*>(m));
      for (const auto& f : *fields) out.set(f.name, f.codec->write(f.access(t), ctx));
      return out;
    };
    codec_.copy = [fields](void* d, const void* s, const RemapContext& ctx) {
      T& dst = *static_cast<T*>(d);
      T& src = *static_cast<T*>(const_cast<void*>(s));
      for (const auto& f : *fields) f.codec->copy(f.access(dst), f.access(src), ctx);
    };
    return codec_;
  }

private:
  struct Entry {
    std::string name;
    const FieldCodec* codec;
    std::function<void*(T&)> access;
  };
  FieldCodec codec_;
  std::shared_ptr<std::vector<Entry>> fields_ = std::make_shared<std::vector<Entry>>();
};

struct FieldInfo {
  std::string name;
  std::string description;             // one line for level authors (docs/components.md is made from it)
  std::vector<std::string> enumNames;  // an enum field's names in files, in their order
  const FieldCodec* codec = nullptr;
  std::shared_ptr<FieldCodec> ownCodec;     // enums keep theirs here
  std::function<void*(void* self)> access;  // self is the object as its registered type (void*)
};

struct MessageInfo {
  std::string name;
  bool takesValue = false;
  std::function<void(void* self, const std::string& value)> call;
};

// A registered type: a component type or an asset type (plain data loaded from assets/resources).
class TypeInfo {
public:
  std::string name;
  std::type_index id = typeid(void);
  bool isAsset = false;
  int executionOrder = 0;
  uint8_t frameHooks = kAllFrameHooks;  // the FrameHooks the component type overrides
  std::vector<FieldInfo> fields;
  std::vector<MessageInfo> messages;
  std::vector<std::type_index> bases;                           // registered base types, nearest first
  std::function<std::unique_ptr<Component>()> createComponent;  // components
  std::function<std::shared_ptr<void>()> createAsset;           // assets
  std::function<void*(Component&)> self;                        // the component as this type, for field access
  // Optional: checks a component read from a file once its whole object tree is built (fields, sibling
  // components, children); throws LoadError to refuse the file. Not inherited.
  std::function<void(Component&)> check;
  // Fields a file must state on every component of this type it lists (a template copy's overrides excepted:
  // the template states them). Their defaults are for components built in code.
  std::vector<std::string> required;

  const FieldInfo* field(std::string_view n) const;
  const MessageInfo* message(std::string_view n) const;
};

template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member, std::string description = {}) {
    FieldInfo f;
    f.name = std::move(name);
    f.description = std::move(description);
    f.codec = &codecFor<M>();
    f.access = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
    replaceField(std::move(f));
    return *this;
  }
  template <class E>
  TypeBuilder& enumField(std::string name, E T::*member, std::vector<std::pair<std::string, int>> names,
                         std::string description = {}) {
    static_assert(std::is_enum_v<E> || std::is_integral_v<E>);
    FieldInfo f;
    f.name = std::move(name);
    f.description = std::move(description);
    for (const auto& [n, value] : names) f.enumNames.push_back(n);
    f.ownCodec = std::make_shared<FieldCodec>(enumCodec(
        std::move(names), [](const void* m) { return static_cast<int>(*static_cast<const E*>(m)); },
        [](void* m, int v) { *static_cast<E*>(m) = static_cast<E>(v); }));
    f.codec = f.ownCodec.get();
    f.access = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
    replaceField(std::move(f));
    return *this;
  }
  TypeBuilder& message(std::string name, void (T::*method)()) {
    info_.messages.push_back(
        {std::move(name), false, [method](void* self, const std::string&) { (static_cast<T*>(self)->*method)(); }});
    return *this;
  }
  TypeBuilder& message(std::string name, void (T::*method)(const std::string&)) {
    info_.messages.push_back(
        {std::move(name), true, [method](void* self, const std::string& v) { (static_cast<T*>(self)->*method)(v); }});
    return *this;
  }
  TypeBuilder& message(std::string name, void (T::*method)(std::string)) {
    info_.messages.push_back(
        {std::move(name), true, [method](void* self, const std::string& v) { (static_cast<T*>(self)->*method)(v); }});
    return *this;
  }
  // A check run by the loader on every component of this type read from a file (see TypeInfo::check).
  TypeBuilder& check(std::function<void(T&)> fn) {
    info_.check = [fn = std::move(fn)](Component& c) { fn(static_cast<T&>(c)); };
    return *this;
  }
  // A field every file entry of this type must state (see TypeInfo::required).
  TypeBuilder& required(std::string fieldName) {
    info_.required.push_back(std::move(fieldName));
    return *this;
  }
  // Lower runs earlier (awake, start and every pass). Default 0.
  TypeBuilder& order(int executionOrder) {
    info_.executionOrder = executionOrder;
    return *this;
  }

private:
  void replaceField(FieldInfo f) {
    for (auto& existing : info_.fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return;
      }
    info_.fields.push_back(std::move(f));
  }
  TypeInfo& info_;
};

// The registration block of type `Name`, defined in its class's .cpp (see the top of this file); `types` is the
// registry it registers with.
#define RC_REGISTRATION(Name) void rcRegister_##Name(::rc::TypeRegistry& types)
// Runs the block of type `Name` on the `types` in scope: a line of a folder's list.
#define RC_RUN_REGISTRATION(Name)                \
  do {                                           \
    void rcRegister_##Name(::rc::TypeRegistry&); \
    rcRegister_##Name(types);                    \
  } while (0)

class TypeRegistry {
public:
  // Registers a component type. Base is a registered component base whose fields and messages it inherits
  // (and under which finding by type indexes it).
  template <class T, class Base = Component>
  TypeBuilder<T> component(std::string name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
    TypeInfo& info = add(std::move(name), typeid(T));
    info.isAsset = false;
    // &T::update names Component::update exactly when no class between Component and T overrides it.
    info.frameHooks = static_cast<uint8_t>(
        (std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()> ? 0 : kFixedUpdateHook) |
        (std::is_same_v<decltype(&T::update), void (Component::*)()> ? 0 : kUpdateHook) |
        (std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()> ? 0 : kLateUpdateHook));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
    if constexpr (!std::is_same_v<Base, Component>)
      inherit(info, typeid(Base), [](void* self) -> void* { return static_cast<Base*>(static_cast<T*>(self)); });
    return TypeBuilder<T>(info);
  }
  // Registers an asset type: plain data read from a resource file by its fields.
  template <class T>
  TypeBuilder<T> asset(std::string name) {
    TypeInfo& info = add(std::move(name), typeid(T));
    info.isAsset = true;
    info.createAsset = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    return TypeBuilder<T>(info);
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index id) const;
  // The type of a component instance (its most derived registered type), or null.
  const TypeInfo* typeOf(const Component& c) const;
  // The type chain for indexing: the type itself, then its registered bases.
  std::vector<std::type_index> chain(std::type_index id) const;
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

private:
  TypeInfo& add(std::string name, std::type_index id);
  void inherit(TypeInfo& info, std::type_index base, std::function<void*(void*)> upcast);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byId_;
};

}  // namespace rc
