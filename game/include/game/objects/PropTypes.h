#pragma once
// Registers the level props that change the scene when shot or touched (plank and steel, doors, power, rod)
// with their fields, and the checks that refuse a scene file missing the objects they work on.
namespace rc {
class TypeRegistry;
}

void registerPropTypes(rc::TypeRegistry& types);
