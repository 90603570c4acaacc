// Value → compact JSON text for tests that compare or print documents.
#include <nlohmann/json.hpp>

#include "tests/support/ValueText.h"

#include <functional>

namespace rc::test {

std::string toText(const Value& v) {
  // Keep key order: write through the ordered flavour.
  std::function<nlohmann::ordered_json(const Value&)> conv = [&](const Value& x) -> nlohmann::ordered_json {
    switch (x.kind()) {
      case Value::Kind::Null: return nullptr;
      case Value::Kind::Bool: return x.asBool();
      case Value::Kind::Number: return x.asNumber();
      case Value::Kind::String: return x.asString();
      case Value::Kind::Array: {
        auto a = nlohmann::ordered_json::array();
        for (const auto& e : x.asArray()) a.push_back(conv(e));
        return a;
      }
      case Value::Kind::Object: {
        auto o = nlohmann::ordered_json::object();
        for (const auto& [k, e] : x.asObject()) o[k] = conv(e);
        return o;
      }
    }
    return nullptr;
  };
  return conv(v).dump();
}

}  // namespace rc::test
