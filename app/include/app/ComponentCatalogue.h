#pragma once
// The catalogue of registered types for level authors (docs/components.md): every component and asset type
// with its fields — the name a file uses, the kind of value, the default of a fresh component and the one-line
// description its registration gives — its messages by name and the fields a file must state. Made from the
// type registry itself, so it cannot say what the code does not do.
#include <string>
#include <vector>

namespace rc::app {

// The whole catalogue as Markdown: the engine's types, then the publisher's, then the game's, each part in
// registration order. Builds an engine of its own (no assets read).
std::string componentCatalogue();

}  // namespace rc::app
