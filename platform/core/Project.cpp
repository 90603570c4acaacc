/*
 * Reads the project file into a Project: the scene list, layer names, collision masks, physics
 * settings, reference resolution and free-form settings. load reads the text and parse walks the
 * parts in a fixed order, since later parts look up what earlier ones stored. A missing part keeps
 * the value the Project was constructed with, and the first bad one throws, so a caller never gets
 * a half-read project.
 */
#include "platform/core/Project.h"

#include "platform/core/JsonValue.h"
#include "platform/core/TypeRegistry.h"

namespace rc {

// Every layer collides with every other until the file says otherwise, and layer 0 has a name even
// when the file lists none.
Project::Project() {
  collisionMask.fill(0xFFFFFFFFu);
  layerNames[0] = "Default";
}

// Keeps the masks symmetric: with a = 8, b = 9 and on = false, bit 9 leaves mask 8 and bit 8
// leaves mask 9. The & 31 wraps an index instead of failing, so 33 acts as layer 1.
void Project::setCollides(int a, int b, bool on) {
  a &= 31;
  b &= 31;
  if (on) {
    collisionMask[a] |= 1u << b;
    collisionMask[b] |= 1u << a;
  } else {
    collisionMask[a] &= ~(1u << b);
    collisionMask[b] &= ~(1u << a);
  }
}

int Project::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].name == name) return static_cast<int>(i);
  return -1;
}

const SceneEntry* Project::scene(int index) const {
  return index >= 0 && index < static_cast<int>(scenes.size()) ? &scenes[index] : nullptr;
}

// Unnamed layers are skipped, so an empty name gives -1 rather than the first free slot. If two
// layers share a name, the lower index wins.
int Project::layerIndex(std::string_view name) const {
  for (int i = 0; i < 32; ++i)
    if (!layerNames[i].empty() && layerNames[i] == name) return i;
  return -1;
}

// A setting that exists but is not a string also gives the fallback.
std::string Project::setting(std::string_view key, std::string_view fallback) const {
  const Value* v = settings.find(key);
  return v && v->isString() ? v->asString() : std::string(fallback);
}

Project Project::load(const std::string& path) { return parse(readFile(path, 4u << 20), path); }

namespace {

// Each step reads one part of the project file into `p`; a problem throws LoadError naming the file and where.
[[noreturn]] void fail(const std::string& source, const std::string& where, const std::string& what) {
  throw LoadError(Error(what).under(where).inFile(source));
}

// A scene's place in the array becomes its index, the one sceneIndex returns. Names are compared
// with the scenes already stored, so the second of two equal names is the one reported.
void readScenes(const Value& scenes, const std::string& source, Project& p) {
  if (!scenes.isArray()) fail(source, "scenes", "expected an array");
  for (size_t i = 0; i < scenes.asArray().size(); ++i) {
    const Value& s = scenes.asArray()[i];
    const Value* name = s.find("name");
    const Value* file = s.find("file");
    std::string where = "scenes[" + std::to_string(i) + "]";
    if (!name || !name->isString() || name->asString().empty()) fail(source, where, "needs a \"name\"");
    if (!file || !file->isString() || file->asString().empty()) fail(source, where, "needs a \"file\"");
    // This is a plain text test, so a name like "a..b.json" is refused too.
    if (file->asString().find("..") != std::string::npos || file->asString()[0] == '/')
      fail(source, where, "the file must lie inside the assets folder");
    if (p.sceneIndex(name->asString()) >= 0) fail(source, where, "duplicate scene name '" + name->asString() + "'");
    p.scenes.push_back({name->asString(), file->asString()});
  }
}

// Names are written from index 0 up. A non-empty array therefore replaces "Default", and a shorter
// one leaves the later layers unnamed.
void readLayers(const Value& layers, const std::string& source, Project& p) {
  if (!layers.isArray() || layers.asArray().size() > 32)
    fail(source, "layers", "expected an array of at most 32 names");
  for (size_t i = 0; i < layers.asArray().size(); ++i) {
    const Value& l = layers.asArray()[i];
    if (!l.isString()) fail(source, "layers[" + std::to_string(i) + "]", "expected a name");
    p.layerNames[i] = l.asString();
  }
}

// A layer given by index or by one of the names read before.
int layerOf(const Value& v, const std::string& source, const std::string& where, const Project& p) {
  // An index is accepted even when that layer has no name.
  if (v.isNumber()) {
    int i = readInt(v);
    if (i < 0 || i > 31) fail(source, where, "layer index out of range");
    return i;
  }
  if (v.isString()) {
    int i = p.layerIndex(v.asString());
    if (i < 0) fail(source, where, "unknown layer '" + v.asString() + "'");
    return i;
  }
  fail(source, where, "expected a layer name or index");
}

// Pairs can only be taken away from the full masks set by the constructor. A pair such as [3, 3]
// stops layer 3 from colliding with itself.
void readCollision(const Value& collision, const std::string& source, Project& p) {
  const Value* ignore = collision.find("ignore");
  if (!ignore) return;
  if (!ignore->isArray()) fail(source, "collision.ignore", "expected an array of [layer, layer] pairs");
  for (size_t i = 0; i < ignore->asArray().size(); ++i) {
    const Value& pair = ignore->asArray()[i];
    std::string where = "collision.ignore[" + std::to_string(i) + "]";
    if (!pair.isArray() || pair.asArray().size() != 2) fail(source, where, "expected [layer, layer]");
    int a = layerOf(pair.asArray()[0], source, where, p);
    int b = layerOf(pair.asArray()[1], source, where, p);
    p.setCollides(a, b, false);
  }
}

// "fixedStep", "gravity" and the solver's iteration counts.
void readPhysics(const Value& root, const std::string& source, Project& p) {
  if (const Value* step = root.find("fixedStep")) {
    float s = readFloat(*step);
    if (s < 0.001f || s > 0.5f) fail(source, "fixedStep", "must lie between 0.001 and 0.5 seconds");
    p.fixedStep = s;
  }
  if (const Value* g = root.find("gravity")) {
    if (!g->isArray() || g->asArray().size() != 2) fail(source, "gravity", "expected [x, y]");
    p.gravity = {readFloat(g->asArray()[0]), readFloat(g->asArray()[1])};
  }
  // Each key is paired with the member it fills, so both counts share one range check.
  for (auto [key, target] : {std::pair{"velocityIterations", &p.velocityIterations},
                             std::pair{"positionIterations", &p.positionIterations}}) {
    if (const Value* n = root.find(key)) {
      int it = readInt(*n);
      if (it < 1 || it > 100) fail(source, key, "must lie between 1 and 100");
      *target = it;
    }
  }
}

void readScreen(const Value& r, const std::string& source, Project& p) {
  if (!r.isArray() || r.asArray().size() != 2) fail(source, "referenceResolution", "expected [width, height]");
  p.referenceResolution = {readFloat(r.asArray()[0]), readFloat(r.asArray()[1])};
  if (p.referenceResolution.x <= 0 || p.referenceResolution.y <= 0)
    fail(source, "referenceResolution", "must be positive");
}

}  // namespace

Project Project::parse(std::string_view json, const std::string& source) {
  Value root = parseJson(json, source);
  if (!root.isObject()) throw LoadError(Error("the project must be a JSON object").inFile(source));
  Project p;
  try {
    if (const Value* scenes = root.find("scenes")) readScenes(*scenes, source, p);
    // Layers must be read before collision, whose pairs may use the names just stored.
    if (const Value* layers = root.find("layers")) readLayers(*layers, source, p);
    if (const Value* collision = root.find("collision")) readCollision(*collision, source, p);
    readPhysics(root, source, p);
    if (const Value* r = root.find("referenceResolution")) readScreen(*r, source, p);
    if (const Value* s = root.find("settings")) {
      if (!s->isObject()) fail(source, "settings", "expected an object");
      p.settings = *s;
    }
  } catch (const LoadError& e) {
    // A value's own reader (readInt, readFloat) names no file.
    throw LoadError(Error(e.error()).inFile(source));
  }
  return p;
}

}  // namespace rc
