#pragma once
// Conversion between nlohmann::json and rc::Value. Platform-internal: only platform/ and app/ sources include
// this (it brings the JSON library in).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace rc {

// Parses UTF-8 JSON text; throws LoadError("<source>: <what and where>") on bad text.
Value parseJson(std::string_view text, const std::string& sourceName);
Value fromJson(const nlohmann::json& j);
nlohmann::json toJson(const Value& v);
// Reads a whole regular file of at most maxBytes (readRegularFile); throws LoadError naming the file.
std::string readFile(const std::string& path, size_t maxBytes = 64u << 20);

}  // namespace rc
