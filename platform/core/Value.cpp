/*
 * Reads and edits a variant of plain data. The const readers answer a mismatched kind with a
 * shared empty value, while array() and object() replace the content with an empty container of
 * the wanted kind. set builds on that, so calling it on a number, say, discards the number and
 * leaves a one-entry object.
 */
#include "platform/core/Value.h"

namespace rc {

const std::string& Value::asString() const {
  static const std::string empty;
  return isString() ? std::get<std::string>(v_) : empty;
}

const Value::Array& Value::asArray() const {
  static const Array empty;
  return isArray() ? std::get<Array>(v_) : empty;
}

const Value::Object& Value::asObject() const {
  static const Object empty;
  return isObject() ? std::get<Object>(v_) : empty;
}

Value::Array& Value::array() {
  if (!isArray()) v_ = Array{};
  return std::get<Array>(v_);
}

Value::Object& Value::object() {
  if (!isObject()) v_ = Object{};
  return std::get<Object>(v_);
}

// The result points into this value's own storage, so don't keep it across later edits.
const Value* Value::find(std::string_view key) const {
  if (!isObject()) return nullptr;
  for (const auto& [k, v] : std::get<Object>(v_))
    if (k == key) return &v;
  return nullptr;
}

void Value::set(std::string key, Value v) {
  auto& o = object();
  for (auto& [k, existing] : o)
    if (k == key) {
      existing = std::move(v);
      return;
    }
  o.emplace_back(std::move(key), std::move(v));
}

const char* Value::kindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "boolean";
    case Kind::Number: return "number";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
  }
  return "?";
}

}  // namespace rc
