#pragma once
// Field value types of the physics components that carry their own file checks: a scene file can never hand
// Box2D a value it would assert on. Each converts to and from its plain value; the codecs (PhysicsFields.cpp)
// throw LoadError with the reason, and the loader adds the file, object and field.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

// Largest magnitude a physics value from a file may have (world units, mass, scale factors): far below the
// point where Box2D's float sums overflow or lose every digit.
constexpr float kMaxMagnitude = 1e6f;

// > 0 and at most kMaxMagnitude (radii, sizes, mass).
struct PositiveFloat {
  float value = 1;
  PositiveFloat() = default;
  PositiveFloat(float v) : value(v) {}      // NOLINT: plain conversion
  operator float() const { return value; }  // NOLINT
};

// Finite with magnitude at most kMaxMagnitude (gravity scale).
struct BoundedFloat {
  float value = 0;
  BoundedFloat() = default;
  BoundedFloat(float v) : value(v) {}       // NOLINT
  operator float() const { return value; }  // NOLINT
};

// >= 0 and at most kMaxMagnitude (drag, friction, bounciness).
struct NonNegativeFloat {
  float value = 0;
  NonNegativeFloat() = default;
  NonNegativeFloat(float v) : value(v) {}   // NOLINT
  operator float() const { return value; }  // NOLINT
};

// Both components > 0 and at most kMaxMagnitude (box sizes).
struct PositiveVec2 {
  Vec2 value{1, 1};
  PositiveVec2() = default;
  PositiveVec2(Vec2 v) : value(v) {}       // NOLINT
  operator Vec2() const { return value; }  // NOLINT
};

// All three components > 0 and at most kMaxMagnitude (3D box sizes).
struct PositiveVec3 {
  Vec3 value{1, 1, 1};
  PositiveVec3() = default;
  PositiveVec3(Vec3 v) : value(v) {}       // NOLINT
  operator Vec3() const { return value; }  // NOLINT
};

// A convex polygon Box2D accepts: 3..8 distinct points, no three collinear, non-zero area, any winding.
struct PolygonPoints {
  std::vector<Vec2> points;
};

// An open line of 2..kMaxEdgePoints points, consecutive points distinct.
struct EdgePoints {
  std::vector<Vec2> points;
};

constexpr int kMaxPolygonPoints = 8;
constexpr int kMaxEdgePoints = 1024;

// Why `points` is not a polygon Box2D can take (empty when it is). Used by the codec and by the setters.
std::string polygonProblem(const std::vector<Vec2>& points);
std::string edgeProblem(const std::vector<Vec2>& points);

template <>
struct FieldTraits<PositiveFloat> {
  static FieldCodec make();
};
template <>
struct FieldTraits<NonNegativeFloat> {
  static FieldCodec make();
};
template <>
struct FieldTraits<BoundedFloat> {
  static FieldCodec make();
};
template <>
struct FieldTraits<PositiveVec2> {
  static FieldCodec make();
};
template <>
struct FieldTraits<PositiveVec3> {
  static FieldCodec make();
};
template <>
struct FieldTraits<PolygonPoints> {
  static FieldCodec make();
};
template <>
struct FieldTraits<EdgePoints> {
  static FieldCodec make();
};

}  // namespace rc
