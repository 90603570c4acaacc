#pragma once
// Registers the gun variants beside the standard gun (the free-aim cannon, the sliding cannon, the click gun)
// with their fields, and the checks that refuse a scene file that leaves their required objects unset.
namespace rc {
class TypeRegistry;
}

void registerCannonTypes(rc::TypeRegistry& types);
