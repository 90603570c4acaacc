#pragma once
// Registers the portal pair and the motion drivers (oscillators, spinner, tweened mover, gyroscope follower,
// self-hiding hints) with their fields and load-time checks.
namespace rc {
class TypeRegistry;
}

void registerPortalMotionTypes(rc::TypeRegistry& types);
