#pragma once
// Registers the way into the game: the menu and level grid (game/menu), and the publisher pieces that the launch
// and menu scenes hold — the loading canvas, the button ad registry and the scene ad triggers.
namespace rc {
class TypeRegistry;
}

void registerMenuTypes(rc::TypeRegistry& types);
