/*
 * Converts physics field values between scene data and their typed members, and refuses bad ones
 * while loading. Each codec pairs a reader with a writer; the readers pass every number through
 * one magnitude check, then apply their own rule and assign the member last, so a refused value
 * leaves it unchanged. Point lists are read into a temporary and judged by polygonProblem or
 * edgeProblem, which return an empty string for acceptable points and a message otherwise. Writers
 * do no checking.
 */
#include "platform/physics/PhysicsFields.h"

#include <cmath>
#include <string>

#include "platform/physics/PhysicsWorldImpl.h"

namespace rc {

namespace {

float bounded(float f) {
  // The comparison is negated so that NaN, which fails every comparison, is refused along with
  // infinities. The limit itself is accepted.
  if (!(std::fabs(f) <= kMaxMagnitude)) throw LoadError("must lie within ±" + std::to_string(int(kMaxMagnitude)));
  return f;
}

Vec2 readPoint(const Value& v) {
  if (!v.isArray() || v.asArray().size() != 2) throwFieldType("[x, y]", v);
  return {bounded(readFloat(v.asArray()[0])), bounded(readFloat(v.asArray()[1]))};
}

std::vector<Vec2> readPoints(const Value& v) {
  if (!v.isArray()) throwFieldType("array of [x, y] points", v);
  std::vector<Vec2> out;
  for (size_t i = 0; i < v.asArray().size(); ++i) {
    try {
      out.push_back(readPoint(v.asArray()[i]));
    } catch (const LoadError& e) {
      // Adds the zero-based index to the error, so a bad third entry is reported under "point 2".
      throw LoadError(Error(e.error()).under("point " + std::to_string(i)));
    }
  }
  return out;
}

Value writePoints(const std::vector<Vec2>& pts) {
  Value out;
  for (Vec2 p : pts) out.array().push_back(Value(Value::Array{Value(p.x), Value(p.y)}));
  return out;
}

Value writeVec(Vec2 v) { return Value(Value::Array{Value(v.x), Value(v.y)}); }

}  // namespace

// Checks run from cheap to costly, and the first failure is the one reported.
std::string polygonProblem(const std::vector<Vec2>& points) {
  if (points.size() < 3) return "a polygon needs at least 3 points, got " + std::to_string(points.size());
  if (points.size() > static_cast<size_t>(kMaxPolygonPoints))
    return "a polygon takes at most " + std::to_string(kMaxPolygonPoints) + " points, got " +
           std::to_string(points.size());
  // Range comes before the hull, so the hull is never computed from NaN or huge coordinates.
  for (Vec2 p : points)
    if (!(std::fabs(p.x) <= kMaxMagnitude && std::fabs(p.y) <= kMaxMagnitude)) return "a point lies out of range";
  // A point that is not a hull corner drops out of the hull, so the counts differ: five points
  // with one inside the outline of the other four give a hull of 4 and are refused.
  if (physicsConvexHull(points).size() != points.size())
    return "the points must form a convex polygon with no repeated or collinear points";
  return {};
}

std::string edgeProblem(const std::vector<Vec2>& points) {
  if (points.size() < 2) return "an edge needs at least 2 points, got " + std::to_string(points.size());
  if (points.size() > static_cast<size_t>(kMaxEdgePoints))
    return "an edge takes at most " + std::to_string(kMaxEdgePoints) + " points";
  for (size_t i = 0; i < points.size(); ++i) {
    if (!(std::fabs(points[i].x) <= kMaxMagnitude && std::fabs(points[i].y) <= kMaxMagnitude))
      return "a point lies out of range";
    // Only neighbours are compared, so a longer chain may end where it began. With Box2D's default
    // slop of 0.005, neighbours 0.01 or less apart are refused. The i > 0 test guards the index i
    // - 1.
    if (i > 0 && (points[i] - points[i - 1]).length() <= 2 * b2_linearSlop)
      return "points " + std::to_string(i - 1) + " and " + std::to_string(i) + " coincide";
  }
  return {};
}

FieldCodec FieldTraits<PositiveFloat>::make() {
  return plainCodec<PositiveFloat>(
      "positive number",
      [](PositiveFloat& m, const Value& v, ReadContext&) {
        float f = bounded(readFloat(v));
        // Zero is refused here; NaN has already been stopped by bounded.
        if (!(f > 0)) throw LoadError("must be greater than 0, got " + std::to_string(f));
        m = f;
      },
      [](const PositiveFloat& m, WriteContext&) { return Value(m.value); });
}

FieldCodec FieldTraits<NonNegativeFloat>::make() {
  return plainCodec<NonNegativeFloat>(
      "number >= 0",
      [](NonNegativeFloat& m, const Value& v, ReadContext&) {
        float f = bounded(readFloat(v));
        // Zero is accepted, which is the only difference from PositiveFloat.
        if (!(f >= 0)) throw LoadError("must not be negative, got " + std::to_string(f));
        m = f;
      },
      [](const NonNegativeFloat& m, WriteContext&) { return Value(m.value); });
}

FieldCodec FieldTraits<BoundedFloat>::make() {
  // Either sign is allowed; magnitude is the only limit.
  return plainCodec<BoundedFloat>(
      "number", [](BoundedFloat& m, const Value& v, ReadContext&) { m = bounded(readFloat(v)); },
      [](const BoundedFloat& m, WriteContext&) { return Value(m.value); });
}

FieldCodec FieldTraits<PositiveVec2>::make() {
  return plainCodec<PositiveVec2>(
      "positive size [w, h]",
      [](PositiveVec2& m, const Value& v, ReadContext&) {
        Vec2 s = readPoint(v);
        // One zero or negative side is enough to refuse the pair: [2, 0] fails.
        if (!(s.x > 0 && s.y > 0)) throw LoadError("both sides must be greater than 0");
        m = s;
      },
      [](const PositiveVec2& m, WriteContext&) { return writeVec(m.value); });
}

FieldCodec FieldTraits<PositiveVec3>::make() {
  return plainCodec<PositiveVec3>(
      "positive size [x, y, z]",
      [](PositiveVec3& m, const Value& v, ReadContext&) {
        // The length is checked before the three elements are indexed.
        if (!v.isArray() || v.asArray().size() != 3) throwFieldType("[x, y, z]", v);
        const auto& a = v.asArray();
        Vec3 s{bounded(readFloat(a[0])), bounded(readFloat(a[1])), bounded(readFloat(a[2]))};
        if (!(s.x > 0 && s.y > 0 && s.z > 0)) throw LoadError("every side must be greater than 0");
        m = s;
      },
      [](const PositiveVec3& m, WriteContext&) {
        return Value(Value::Array{Value(m.value.x), Value(m.value.y), Value(m.value.z)});
      });
}

FieldCodec FieldTraits<PolygonPoints>::make() {
  return plainCodec<PolygonPoints>(
      "polygon points",
      [](PolygonPoints& m, const Value& v, ReadContext&) {
        std::vector<Vec2> pts = readPoints(v);
        std::string problem = polygonProblem(pts);
        // Throwing before the move keeps the member's previous points when the new ones are
        // refused.
        if (!problem.empty()) throw LoadError(problem);
        m.points = std::move(pts);
      },
      [](const PolygonPoints& m, WriteContext&) { return writePoints(m.points); });
}

FieldCodec FieldTraits<EdgePoints>::make() {
  return plainCodec<EdgePoints>(
      "edge points",
      [](EdgePoints& m, const Value& v, ReadContext&) {
        std::vector<Vec2> pts = readPoints(v);
        // Unlike a polygon, an edge may bend either way and needs just two points, so no hull test
        // applies.
        std::string problem = edgeProblem(pts);
        if (!problem.empty()) throw LoadError(problem);
        m.points = std::move(pts);
      },
      [](const EdgePoints& m, WriteContext&) { return writePoints(m.points); });
}

}  // namespace rc
