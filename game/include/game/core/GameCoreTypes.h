#pragma once
// Registers the gameplay core's component and asset types (level record, aiming and firing, projectile,
// in-game UI) with their fields and the operations that may be called by name.
namespace rc {
class TypeRegistry;
}

void registerGameCoreTypes(rc::TypeRegistry& types);
