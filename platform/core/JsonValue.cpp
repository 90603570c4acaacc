#include "platform/core/JsonValue.h"

#include "platform/core/FileRead.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

namespace {

// Deeper nesting than any asset needs is refused rather than risking the stack.
constexpr int kMaxDepth = 200;

template <class J>
Value convert(const J& n, int depth = 0) {
  if (depth > kMaxDepth) throw LoadError("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
  switch (n.type()) {
    case nlohmann::json::value_t::null: return Value();
    case nlohmann::json::value_t::boolean: return Value(n.template get<bool>());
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

}  // namespace

Value fromJson(const nlohmann::json& j) { return convert(j); }

nlohmann::json toJson(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Bool: return v.asBool();
    case Value::Kind::Number: {
      double d = v.asNumber();
      if (d == static_cast<double>(static_cast<long long>(d)) && d > -9e15 && d < 9e15)
        return static_cast<long long>(d);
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
      for (const auto& [k, e] : v.asObject()) o[k] = toJson(e);
      return o;
    }
  }
  return nullptr;
}

Value parseJson(std::string_view text, const std::string& sourceName) {
  try {
    // The ordered flavour keeps the file's key order, which is object order in scene files.
    return convert(nlohmann::ordered_json::parse(text.begin(), text.end()));
  } catch (const LoadError& e) {
    throw LoadError(sourceName + ": " + e.what());
  } catch (const nlohmann::json::exception& e) {
    // The library's message says what and at which byte; invalid UTF-8 is reported here too.
    throw LoadError(sourceName + ": not valid JSON: " + e.what());
  }
}

std::string readFile(const std::string& path, size_t maxBytes) { return readRegularFile(path, maxBytes); }

}  // namespace rc
