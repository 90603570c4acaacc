#include "platform/core/JsonValue.h"

#include <unordered_map>
#include <vector>

#include "platform/core/FileRead.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

namespace {

// Deeper nesting than any asset needs is refused rather than risking the stack.
constexpr int kMaxDepth = 200;

// A template because the ordered and the plain JSON trees are different types sharing one value_t
// enum. The root has depth 0, so a value at depth 200 still converts and one at 201 throws.
template <class J>
Value convert(const J& n, int depth = 0) {
  if (depth > kMaxDepth) throw LoadError("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
  switch (n.type()) {
    case nlohmann::json::value_t::null: return Value();
    case nlohmann::json::value_t::boolean: return Value(n.template get<bool>());
    // Integers become doubles too, so beyond 2^53 neighbours merge: 9007199254740993 turns into
    // 9007199254740992.
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return Value(n.template get<double>());
    case nlohmann::json::value_t::string: return Value(n.template get<std::string>());
    case nlohmann::json::value_t::array: {
      Value::Array a;
      a.reserve(n.size());
      for (const auto& e : n) a.push_back(convert(e, depth + 1));
      return Value(std::move(a));
    }
    case nlohmann::json::value_t::object: {
      Value::Object o;
      o.reserve(n.size());
      for (auto it = n.begin(); it != n.end(); ++it) o.emplace_back(it.key(), convert(it.value(), depth + 1));
      return Value(std::move(o));
    }
    default: return Value();
  }
}

// Builds an ordered_json from the parser's events. Keys of a small object are looked up by a scan; an object
// that grows past kScanKeys gets a hash index of its keys, dropped when it closes.
class OrderedBuilder {
public:
  using J = nlohmann::ordered_json;
  using string_t = J::string_t;
  using number_integer_t = J::number_integer_t;
  using number_unsigned_t = J::number_unsigned_t;
  using number_float_t = J::number_float_t;
  using binary_t = J::binary_t;

  J root;

  bool null() { return put(J(nullptr)), true; }
  bool boolean(bool v) { return put(J(v)), true; }
  bool number_integer(number_integer_t v) { return put(J(v)), true; }
  bool number_unsigned(number_unsigned_t v) { return put(J(v)), true; }
  bool number_float(number_float_t v, const string_t&) { return put(J(v)), true; }
  bool string(string_t& v) { return put(J(std::move(v))), true; }
  bool binary(binary_t& v) { return put(J::binary(std::move(v))), true; }
  bool start_object(std::size_t) {
    open_.push_back({put(J::object()), {}});
    return true;
  }
  bool end_object() {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open_.push_back({put(J::array()), {}});
    return true;
  }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool key(string_t& k) {
    Open& o = open_.back();
    // The object's members as the vector they are (the ordered map's own lookups are the slow ones).
    J::object_t::Container& members = o.value->get_ref<J::object_t&>();
    if (members.size() <= kScanKeys) {
      for (auto& m : members)
        if (m.first == k) return slot_ = &m.second, true;
    } else {
      if (o.index.empty())
        for (std::size_t i = 0; i < members.size(); ++i) o.index.emplace(members[i].first, i);
      if (auto it = o.index.find(k); it != o.index.end()) return slot_ = &members[it->second].second, true;
      o.index.emplace(k, members.size());
    }
    // Appended past the library's own search (the key is known to be new).
    members.emplace_back(std::move(k), J());
    slot_ = &members.back().second;
    return true;
  }
  [[noreturn]] bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // The parser hands over its own exception: rethrown as the type it is, as parse() would.
    if (const auto* p = dynamic_cast<const J::parse_error*>(&e)) throw *p;
    if (const auto* r = dynamic_cast<const J::out_of_range*>(&e)) throw *r;
    throw J::other_error::create(0, e.what(), nullptr);
  }

private:
  static constexpr std::size_t kScanKeys = 16;
  struct Open {
    J* value;
    std::unordered_map<std::string, std::size_t> index;  // key → place, once the object is large
  };
  // Where a new value goes: the root, the end of the open array, or the slot of the key just read. The open
  // containers' addresses hold: their parents do not grow while they are open.
  J* put(J&& v) {
    if (open_.empty()) return &(root = std::move(v));
    J* parent = open_.back().value;
    if (parent->is_array()) {
      parent->get_ref<J::array_t&>().push_back(std::move(v));
      return &parent->get_ref<J::array_t&>().back();
    }
    *slot_ = std::move(v);
    return slot_;
  }
  std::vector<Open> open_;
  J* slot_ = nullptr;
};

}  // namespace

nlohmann::ordered_json parseOrderedJson(std::string_view text) {
  OrderedBuilder builder;
  nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &builder);
  return std::move(builder.root);
}

Value fromJson(const nlohmann::json& j) { return convert(j); }

nlohmann::json toJson(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Bool: return v.asBool();
    case Value::Kind::Number: {
      double d = v.asNumber();
      if (d == static_cast<double>(static_cast<long long>(d)) && d > -9e15 && d < 9e15)
        return static_cast<long long>(d);
      // Fractions such as 2.5 stay doubles; a whole 3.0 has already left as the integer 3, written
      // without a decimal point.
      return d;
    }
    case Value::Kind::String: return v.asString();
    case Value::Kind::Array: {
      auto a = nlohmann::json::array();
      for (const auto& e : v.asArray()) a.push_back(toJson(e));
      return a;
    }
    case Value::Kind::Object: {
      auto o = nlohmann::json::object();
      // The plain JSON object sorts its keys, so the Value's own order is lost here, and a
      // repeated key keeps its last value.
      for (const auto& [k, e] : v.asObject()) o[k] = toJson(e);
      return o;
    }
  }
  return nullptr;
}

Value parseJson(std::string_view text, const std::string& sourceName) {
  try {
    // The ordered flavour keeps the file's key order, which is object order in scene files.
    return convert(parseOrderedJson(text));
  } catch (const LoadError& e) {
    throw LoadError(Error(e.error()).inFile(sourceName));
  } catch (const nlohmann::json::exception& e) {
    // The library's message says what and at which byte; invalid UTF-8 is reported here too.
    throw LoadError(Error(std::string("not valid JSON: ") + e.what()).inFile(sourceName));
  }
}

std::string readFile(const std::string& path, size_t maxBytes) { return readRegularFile(path, maxBytes); }

}  // namespace rc
