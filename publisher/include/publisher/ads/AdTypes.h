#pragma once
// Registers the ad layer's component types (QuonADManager, QuonRewardManager, AdManager, CleanPackageData) and
// the operations the host may call on them by name.
namespace rc {
class TypeRegistry;
}

void registerAdTypes(rc::TypeRegistry& types);
