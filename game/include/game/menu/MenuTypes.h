#pragma once
// Registers the way into the game: the menu and level grid (game/menu). The publisher pieces the launch and menu
// scenes hold register themselves (registerPublisherTypes).
namespace rc {
class TypeRegistry;
}

void registerMenuTypes(rc::TypeRegistry& types);
