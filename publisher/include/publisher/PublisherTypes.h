#pragma once
// Registers every publisher component and asset type with the engine's type registry: the ad layer
// (publisher/ads) and the panels (publisher/panels), each through its folder's own function. Called once per
// engine by the program and the test fixture, before the game's types.
namespace rc {
class TypeRegistry;
}

void registerPublisherTypes(rc::TypeRegistry& types);
