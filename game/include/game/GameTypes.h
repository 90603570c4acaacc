#pragma once
// Registers every game component and asset type with the engine's type registry. The publisher's types come
// from registerPublisherTypes (publisher/PublisherTypes.h), registered first.
namespace rc {
class TypeRegistry;
}

void registerGameTypes(rc::TypeRegistry& types);
