#pragma once
// A watched value: a name a scenario or a test gives to read one thing of the running game through the type
// registry, as JSON. "#Name.active", "#Name.position", "#Name.Type.field" read the named object (inactive ones
// too); "Type.field" reads the first component of that type. Used by the scenario runner's watches and by
// `play --state-out` (StateReport).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rc {
class Engine;
}

namespace rc::app {

// The value, or null when its object, type or field is not there; a name that cannot be read at all (no such
// type or field, a malformed name) adds one line to `errors` and gives null.
nlohmann::ordered_json readWatch(Engine& engine, const std::string& key, std::vector<std::string>& errors);

}  // namespace rc::app
