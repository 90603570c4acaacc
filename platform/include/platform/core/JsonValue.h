#pragma once
// Conversion between nlohmann::json and rc::Value. Platform-internal: only platform/ and app/ sources include
// this (it brings the JSON library in).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace rc {

// Parses UTF-8 JSON text; throws LoadError("<source>: <what and where>") on bad text. Linear in the text's size.
Value parseJson(std::string_view text, const std::string& sourceName);
// Parses UTF-8 JSON text keeping each object's key order, as nlohmann::ordered_json::parse does (a repeated key
// keeps its first place and takes its last value; a bad text throws the library's parse_error), but in time
// linear in the text's size: the library's own ordered objects look each key up by a linear search, so an object
// of n keys took n² steps to read.
nlohmann::ordered_json parseOrderedJson(std::string_view text);
Value fromJson(const nlohmann::json& j);
nlohmann::json toJson(const Value& v);
// Reads a whole regular file of at most maxBytes (readRegularFile); throws LoadError naming the file.
std::string readFile(const std::string& path, size_t maxBytes = 64u << 20);

}  // namespace rc
