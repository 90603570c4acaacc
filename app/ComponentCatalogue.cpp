/*
 * Renders the type registry as one Markdown text, with a section per group of registered types. An
 * engine made without loading a project supplies the registry, which is filled in three batches;
 * its size after each batch marks where that section ends. For a type that can be created, a
 * throwaway instance is made and its fields are read through their codecs, so the defaults shown
 * are what a new instance really holds. Each such value goes from codec to one-line text to an
 * escaped table cell.
 */
#include "app/ComponentCatalogue.h"

#include <charconv>
#include <memory>

#include "game/GameTypes.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonValue.h"
#include "platform/core/TypeRegistry.h"
#include "publisher/PublisherTypes.h"

namespace rc::app {

namespace {

// A fresh component refers to nothing, so its defaults never name an object; a template or an object would
// be written by name.
class DefaultsContext : public WriteContext {
public:
  std::string refTo(const SceneObject*) override { return "?"; }
};

// A field's float 0.1 arrives widened to about 0.10000000149; narrowing it back loses nothing, so
// it prints as 0.1. A double that no float equals keeps its own shortest text.
std::string number(double d) {
  char buf[64];
  const auto f = static_cast<float>(d);
  // Fields hold floats: the shortest text that reads back as the same float (0.1, not 0.100000001).
  auto r = static_cast<double>(f) == d ? std::to_chars(buf, buf + sizeof buf, f)
                                       : std::to_chars(buf, buf + sizeof buf, d);
  // to_chars writes no terminating null, so the length has to come from the end pointer. The
  // shortest form of any double fits well within 64 bytes.
  return std::string(buf, r.ptr);
}

// Recurses through arrays and objects itself instead of dumping the whole value, so that nested
// numbers also pass through number(). Strings and keys go through the JSON writer for their quotes
// and escapes.
std::string text(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return v.asBool() ? "true" : "false";
    case Value::Kind::Number: return number(v.asNumber());
    case Value::Kind::String: return toJson(v).dump();
    case Value::Kind::Array: {
      std::string out = "[";
      // The opening bracket is one character, so a longer text means an element is already there:
      // 1 and 0.5 give [1, 0.5].
      for (const Value& e : v.asArray()) out += (out.size() > 1 ? ", " : "") + text(e);
      return out + "]";
    }
    case Value::Kind::Object: {
      std::string out = "{";
      for (const auto& [k, e] : v.asObject())
        out += (out.size() > 1 ? ", " : "") + toJson(Value(k)).dump() + ": " + text(e);
      return out + "}";
    }
  }
  return "?";
}

// A table cell: one line, no column breaks.
std::string cell(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '|') out += "\\|";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  return out;
}

// Enum names take precedence over the codec's type name; names A and B give "one of `A`, `B`".
std::string kindOf(const FieldInfo& f) {
  if (f.enumNames.empty()) return f.codec->typeName;
  std::string out = "one of";
  for (size_t i = 0; i < f.enumNames.size(); ++i) out += (i ? ", `" : " `") + f.enumNames[i] + "`";
  return out;
}

// The value a fresh instance holds in the field, as a file would write it; "" when there is no instance.
std::string defaultOf(const FieldInfo& f, void* self) {
  if (!self) return "";
  DefaultsContext ctx;
  return "`" + text(f.codec->write(f.access(self), ctx)) + "`";
}

// GitHub's heading anchors: lower case.
std::string anchor(const std::string& name) {
  std::string out;
  for (char c : name) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return out;
}

std::string describeType(const TypeRegistry& types, const TypeInfo& t) {
  std::string out = "### " + t.name + "\n\n";
  std::string facts = t.isAsset ? "Asset type (a file of `assets/resources/`, `\"$Name\"` in fields)" : "Component";
  // Only the first base is considered, and it is mentioned only if the registry knows it, since
  // the link needs a heading to point to.
  if (!t.bases.empty())
    if (const TypeInfo* base = types.find(t.bases.front()))
      facts += "; derives from [" + base->name + "](#" + anchor(base->name) + ")";
  if (!t.isAsset && t.executionOrder != 0) facts += "; execution order " + std::to_string(t.executionOrder);
  if (!t.isAsset && !t.createComponent) facts += "; not added on its own (a base of other types)";
  out += facts + ".\n\n";
  // These two own the instance and are declared out here so that it outlives the branch below;
  // self only borrows it while the table is built.
  std::unique_ptr<Component> component;
  std::shared_ptr<void> asset;
  void* self = nullptr;
  if (t.isAsset && t.createAsset) {
    asset = t.createAsset();
    self = asset.get();
  } else if (t.createComponent) {
    component = t.createComponent();
    // The field accessors take the pointer that the type's own self() yields, not the Component
    // pointer.
    self = t.self(*component);
  }
  if (!t.fields.empty()) {
    out += "| field | value | default | what it does |\n|---|---|---|---|\n";
    for (const FieldInfo& f : t.fields)
      out += "| `" + f.name + "` | " + cell(kindOf(f)) + " | " + cell(defaultOf(f, self)) + " | " +
             cell(f.description) + " |\n";
    out += "\n";
  } else {
    out += "No fields.\n\n";
  }
  if (!t.required.empty()) {
    out += "A file states on every entry:";
    for (size_t i = 0; i < t.required.size(); ++i) out += (i ? ", `" : " `") + t.required[i] + "`";
    out += ".\n\n";
  }
  if (!t.messages.empty()) {
    out += "Messages by name:";
    for (size_t i = 0; i < t.messages.size(); ++i)
      out += std::string(i ? ", `" : " `") + t.messages[i].name + (t.messages[i].takesValue ? "(value)`" : "`");
    out += ".\n\n";
  }
  return out;
}

}  // namespace

std::string componentCatalogue() {
  EngineConfig config;
  config.loadProject = false;
  Engine engine(config);
  TypeRegistry& types = engine.types();
  struct Part {
    const char* title;
    size_t end;
  };
  // Each end is one past the part's last type: sizes of 10, 14 and 30 would give the index ranges
  // 0-9, 10-13 and 14-29. Each size must therefore be taken right after its own registration call,
  // before the next one adds types.
  std::vector<Part> parts;
  registerPlatformTypes(types);
  parts.push_back({"The engine's types (platform/)", types.all().size()});
  registerPublisherTypes(types);
  parts.push_back({"The publisher's types (publisher/)", types.all().size()});
  registerGameTypes(types);
  parts.push_back({"The game's types (game/)", types.all().size()});

  std::string out =
      "# Components\n\n"
      "Every component and asset type a scene file, a template or a resource file may name, with its fields:\n"
      "the name in the file, the kind of value it takes, the value a fresh component holds (what a file that\n"
      "leaves the field out gets) and what it does. Made by `ricochet components --out docs/components.md` from\n"
      "the registrations in the code; the suite fails when this file is not what that command writes.\n"
      "The file format itself is in [scene-format.md](scene-format.md).\n\n";
  size_t begin = 0;
  for (const Part& p : parts) {
    out += "## " + std::string(p.title) + "\n\n";
    for (size_t i = begin; i < p.end; ++i) out += describeType(types, *types.all()[i]);
    begin = p.end;
  }
  return out;
}

}  // namespace rc::app
