#pragma once
// Registers the link chain's types: Chain (with its LinkInfo and RigidBody2DSettings records), Link, CutMouse.
namespace rc {
class TypeRegistry;
}

void registerChainTypes(rc::TypeRegistry& types);
