#pragma once
// Registers the charged wire, the string components and the wire switch with their fields, load checks and
// the operations levels call by name.
namespace rc {
class TypeRegistry;
}

void registerWireStringTypes(rc::TypeRegistry& types);
