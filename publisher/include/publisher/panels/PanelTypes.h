#pragma once
// Registers the publisher's pause and tip panels, music, service buttons and word filter.
namespace rc {
class TypeRegistry;
}

void registerPanelTypes(rc::TypeRegistry& types);
