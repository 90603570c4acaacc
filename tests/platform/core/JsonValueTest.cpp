// The JSON reader: the same documents as the library's own ordered parse (key order, repeated keys, errors),
// by a path that stays linear in the number of keys.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonValue.h"
#include "platform/core/TypeRegistry.h"

namespace rc {
namespace {

// An object of n keys "k0".."k(n-1)", then `tail` inside the same braces.
std::string wide(int n, const std::string& tail = "") {
  std::string s = "{";
  for (int i = 0; i < n; ++i) s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  return s + tail + "}";
}

TEST(JsonValue, ReadsWhatTheLibrarysOrderedParseReads) {
  const std::string texts[] = {
      R"({"b":1,"a":[true,null,{"z":"é","y":-2.5e3}],"c":{}})",
      R"({"x":1,"y":2,"x":3})",  // a repeated key keeps its first place and takes its last value
      wide(40, R"(,"k3":"again","k39":{"deep":[1,[2,[3]]]},"new":18446744073709551615)"),  // past the scan, indexed
      wide(17, R"(,"k0":"first key, once indexed")"),
      R"([1,"two",[],{"":""}])",
      R"("just a text")",
      "  42 ",
  };
  for (const std::string& t : texts)
    EXPECT_EQ(parseOrderedJson(t).dump(), nlohmann::ordered_json::parse(t).dump()) << t;
  const Value v = parseJson(R"({"x":1,"y":2,"x":3})", "test");
  ASSERT_EQ(v.asObject().size(), 2u);
  EXPECT_EQ(v.asObject()[0].first, "x");
  EXPECT_EQ(v.asObject()[0].second.asNumber(), 3);
}

TEST(JsonValue, BadTextIsRefusedAsTheLibraryRefusesIt) {
  const std::string texts[] = {"{", R"({"a":1,})", "[1,2", R"({"a" 1})", "\"\xff\"", "1 2", "", R"({"a":1e999})"};
  for (const std::string& t : texts) {
    std::string theirs, ours;
    try {
      const auto parsed = nlohmann::ordered_json::parse(t);  // only whether and how it throws
      (void)parsed;
    } catch (const nlohmann::json::exception& e) {
      theirs = e.what();
    }
    try {
      (void)parseOrderedJson(t);
    } catch (const nlohmann::json::exception& e) {
      ours = e.what();
    }
    EXPECT_FALSE(theirs.empty()) << t;
    EXPECT_EQ(ours, theirs) << t;
    EXPECT_THROW(parseJson(t, "scenes/Bad.json"), LoadError) << t;
  }
  try {
    parseJson(std::string(300, '[') + std::string(300, ']'), "scenes/Deep.json");
    ADD_FAILURE() << "300 levels of nesting were read";
  } catch (const LoadError& e) {
    EXPECT_EQ(std::string(e.what()), "scenes/Deep.json: nesting deeper than 200 levels");
  }
}

}  // namespace
}  // namespace rc
