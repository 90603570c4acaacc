#pragma once
// Registers the loading canvas (Quon_CanvasController) with its fields and the operations its panels' buttons
// may call by name.
namespace rc {
class TypeRegistry;
}

void registerLoadingCanvasTypes(rc::TypeRegistry& types);
