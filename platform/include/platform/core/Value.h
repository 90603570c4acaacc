#pragma once
// A self-describing value (null, bool, number, string, array, object): the form in which scene files,
// templates, assets and scenario watches reach the type registry, so that no game code sees the JSON library.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rc {

class Value {
public:
  using Array = std::vector<Value>;
  using Object = std::vector<std::pair<std::string, Value>>;  // keeps the file's key order
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(int64_t n) : v_(static_cast<double>(n)) {}
  Value(float n) : v_(static_cast<double>(n)) {}
  Value(double n) : v_(n) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isString() const { return kind() == Kind::String; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }

  // Accessors assume the kind was checked; they return a neutral value otherwise.
  bool asBool() const { return isBool() ? std::get<bool>(v_) : false; }
  double asNumber() const { return isNumber() ? std::get<double>(v_) : 0.0; }
  const std::string& asString() const;
  const Array& asArray() const;
  const Object& asObject() const;
  Array& array();    // turns the value into an array if it is not one
  Object& object();  // turns the value into an object if it is not one

  // Object member lookup; null when absent or not an object.
  const Value* find(std::string_view key) const;
  void set(std::string key, Value v);

  static const char* kindName(Kind k);
  bool operator==(const Value& o) const { return v_ == o.v_; }

private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> v_;
};

}  // namespace rc
