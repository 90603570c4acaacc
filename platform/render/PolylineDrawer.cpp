/*
 * Draws a line through a list of points, coloured along its length. draw() runs a fixed sequence:
 * measure() finds the world points and the distance travelled at each, sample() turns them into
 * screen points with a position t from 0 to 1, and drawBlended() or drawFixed() hands them to the
 * renderer. The stages pass their results through the buffers in scratch_, which the const methods
 * overwrite, so their order matters and one drawer cannot be drawn from two threads at once.
 */
#include "platform/render/PolylineDrawer.h"

#include <algorithm>

#include "platform/core/Placement.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace rc {

// Growing repeats the last point, so the new points add no visible segment until they are set: [A,
// B] resized to 4 becomes [A, B, B, B]. A negative count empties the line.
void PolylineDrawer::setPositionCount(int count) {
  if (count < 0) count = 0;
  Vec3 fill = positions.empty() ? Vec3{} : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

// An index out of range is ignored; the list grows only through setPositionCount() or direct
// changes to positions.
void PolylineDrawer::setPosition(int index, Vec3 p) {
  if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 PolylineDrawer::getPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

// Without gradient keys, Fixed mode gives endColor for any t above 0, and startColor only at 0 or
// below.
Color PolylineDrawer::colorAt(float t) const {
  Color base;
  if (!gradient.empty()) {
    base = gradient.evaluate(t);
  } else {
    // The two-key gradient start (0) → end (1), worked out in place.
    if (t <= 0) base = startColor;
    else if (t > 1 || gradientMode == GradientMode::Fixed) base = endColor;
    else base = Color::lerp(startColor, endColor, t);
  }
  return base * materialColor;
}

void PolylineDrawer::draw(Renderer& renderer, const Camera& camera) const {
  // The later stages rely on this check: measure() reads world.front() and sample() reads
  // along.back().
  if (positions.size() < 2 || width <= 0) return;
  measure();
  sample(camera);
  float pixels = camera.worldToPixels(width);
  // Once the gradient has keys, its own mode decides and gradientMode is ignored.
  bool fixed = gradient.empty() ? gradientMode == GradientMode::Fixed : gradient.mode == GradientMode::Fixed;
  if (fixed) drawFixed(renderer, pixels);
  else drawBlended(renderer, pixels);
}

void PolylineDrawer::measure() const {
  std::vector<Vec3>& world = scratch_.world;
  world.clear();
  for (const Vec3& p : positions) world.push_back(useWorldSpace ? p : placement().transformPoint(p));
  // The closing segment is a real one: it counts in the total length and takes its share of the
  // colours.
  if (loop) world.push_back(world.front());
  std::vector<float>& along = scratch_.along;
  along.assign(world.size(), 0.0f);
  // Length is measured in x and y only. Points (0,0), (3,4), (3,10) give 0, 5, 11.
  for (size_t i = 1; i < world.size(); ++i) along[i] = along[i - 1] + Vec2::distance(world[i].xy(), world[i - 1].xy());
}

void PolylineDrawer::sample(const Camera& camera) const {
  Scratch& sc = scratch_;
  const std::vector<Vec3>& world = sc.world;
  const std::vector<float>& along = sc.along;
  float total = along.back();
  // When all points coincide in x and y, each t is 0 instead of a division by zero.
  auto fraction = [&](float d) { return total > 1e-6f ? d / total : 0.0f; };

  // Sample points: every vertex plus a point at each colour key, so keys sit where they belong.
  std::vector<float>& keyTimes = sc.keyTimes;
  keyTimes.clear();
  if (!gradient.empty())
    for (const auto& k : gradient.keys) keyTimes.push_back(k.time);
  else keyTimes.insert(keyTimes.end(), {0.0f, 1.0f});
  // The sweep below visits each key once and moves only forward, so it needs ascending times.
  std::sort(keyTimes.begin(), keyTimes.end());

  std::vector<Sample>& samples = sc.samples;
  samples.clear();
  size_t key = 0;
  for (size_t i = 0; i < world.size(); ++i) {
    float ti = fraction(along[i]);
    if (i > 0) {
      float t0 = fraction(along[i - 1]);
      while (key < keyTimes.size() && keyTimes[key] <= ti) {
        // Strictly inside the segment only, because a key on a vertex is covered by that vertex's
        // own sample. With vertices at 0, 0.4 and 1, a key at 0.2 adds a point halfway (f = 0.5)
        // along the first segment; a key at 0.4 adds none.
        if (keyTimes[key] > t0 && keyTimes[key] < ti) {
          float f = (keyTimes[key] - t0) / (ti - t0);
          Vec3 p = Vec3::lerp(world[i - 1], world[i], f);
          samples.push_back({camera.worldToScreen(p).xy(), keyTimes[key]});
        }
        ++key;
      }
    } else {
      while (key < keyTimes.size() && keyTimes[key] <= 0) ++key;
    }
    // Pushed after the keys that precede it, so the samples stay in order of t.
    samples.push_back({camera.worldToScreen(world[i]).xy(), ti});
  }
}

void PolylineDrawer::drawBlended(Renderer& renderer, float pixels) const {
  std::vector<Vec2>& pts = scratch_.points;
  std::vector<Color>& cols = scratch_.colors;
  pts.clear();
  cols.clear();
  for (const auto& s : scratch_.samples) {
    pts.push_back(s.screen);
    cols.push_back(colorAt(s.t));
  }
  renderer.drawPolyline(pts, pixels, cols);
}

// One solid run per key interval, each in the colour that holds over it.
void PolylineDrawer::drawFixed(Renderer& renderer, float pixels) const {
  const std::vector<Sample>& samples = scratch_.samples;
  size_t start = 0;
  while (start + 1 < samples.size()) {
    size_t end = start + 1;
    // The colour is taken at the middle of a segment because its ends can lie exactly on a key,
    // where the colour changes. sample() put a point at each key inside the line, so no segment
    // crosses one.
    float mid = (samples[start].t + samples[end].t) / 2;
    Color c = colorAt(mid);
    while (end + 1 < samples.size() && colorAt((samples[end].t + samples[end + 1].t) / 2) == c) ++end;
    std::vector<Vec2>& pts = scratch_.points;
    pts.clear();
    for (size_t i = start; i <= end; ++i) pts.push_back(samples[i].screen);
    renderer.drawPolyline(pts, pixels, std::span<const Color>(&c, 1));
    // The next run starts at the sample where this one ended, so that no gap opens between
    // colours.
    start = end;
  }
}

// draw() works everything out from these fields each time, so a changed value shows at the next
// draw without further calls.
RC_REGISTRATION(PolylineDrawer) {
  types.component<PolylineDrawer>("PolylineDrawer")
      .field("positions", &PolylineDrawer::positions,
             "the line's points, in world units (or the object's local units without useWorldSpace)")
      .field("width", &PolylineDrawer::width, "line width, world units")
      .field("startColor", &PolylineDrawer::startColor, "colour at the first point, blended along the line to endColor")
      .field("endColor", &PolylineDrawer::endColor, "colour at the last point")
      .field("gradient", &PolylineDrawer::gradient, "overrides start/end colours when it has keys")
      .enumField("gradientMode", &PolylineDrawer::gradientMode, {{"Blend", 0}, {"Fixed", 1}},
                 "how a gradient's keys are joined: blended, or each key's colour held to the next key")
      .field("materialColor", &PolylineDrawer::materialColor, "tint of the whole line")
      .field("useWorldSpace", &PolylineDrawer::useWorldSpace,
             "positions are world units; off: local to the object (moved, turned and scaled with it)")
      .field("loop", &PolylineDrawer::loop, "joins the last point back to the first")
      .field("sortingOrder", &PolylineDrawer::sortingOrder,
             "draw order among the world's sprites, lines and particles: higher draws on top");
}

}  // namespace rc
