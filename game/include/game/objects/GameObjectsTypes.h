#pragma once
// Registers the level-object component types (stickmen, kill zones, blades, explosives, bombs) with their
// fields and the operations scene bindings may call by name.
namespace rc {
class TypeRegistry;
}

void registerGameObjectsTypes(rc::TypeRegistry& types);
