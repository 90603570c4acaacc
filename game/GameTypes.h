#pragma once
// Registers every game and publisher component and asset type with the engine's type registry.
namespace rc {
class TypeRegistry;
}

void registerGameTypes(rc::TypeRegistry& types);
