#pragma once
// RigidBody2DSettings: the body settings a chain applies to all its parts, and its break threshold.
// Plain data, stored with the chain.
struct RigidBody2DSettings {
  float mass = 1;  // mass of every part's body
  float linearDrag = 0;
  float angularDrag = 0.05f;
  float grav = 1;  // gravity scale
  // Threshold of the break check, compared with the SQUARED gap between a joint's two anchor points
  // (world units²): the default 3 breaks a joint once its anchors are more than √3 ≈ 1.73 units apart.
  float breakDistance = 3;
};
