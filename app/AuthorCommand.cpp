// `ricochet author`: editor set-up operations on scene files (see AuthorCommand.h).
#include "app/AuthorCommand.h"
#include "app/ErrorOutput.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "app/Arguments.h"
#include "app/AuthorNewLevel.h"
#include "app/ChainLayout.h"
#include "app/ProgramSetup.h"
#include "game/GameTypes.h"
#include "platform/Platform.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FileWrite.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneLoader.h"
#include "publisher/PublisherTypes.h"

namespace rc::app {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// --- the operation table: one row per flag; the same positional arguments (OBJECT SCENE, or SCENE with --all)
struct Operation {
  const char* flag;
  const char* help;
  SceneEdit edit;
  bool takesAll;  // accepts --all (the whole scene) instead of OBJECT
};

const std::vector<Operation>& operations() {
  static const std::vector<Operation> table = {
      {"--reset", "Run the editor set-up (reset) of OBJECT's components, or of every component with --all", resetObject,
       true},
      {"--layout-chain", "Lay out the Chain on OBJECT between its anchors: its parts, joints and fields", layoutChain,
       false},
  };
  return table;
}

// --- finding OBJECT in a built scene

void collect(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (auto& ch : o.children()) collect(*ch, out);
}

std::vector<SceneObject*> allObjects(Scene& scene) {
  std::vector<SceneObject*> out;
  for (auto& r : scene.roots()) collect(*r, out);
  return out;
}

// The one object named `name`, or at path `name` from a root; else why there is none.
Result<SceneObject*> findObject(Scene& scene, const std::string& name) {
  std::vector<SceneObject*> named;
  for (SceneObject* o : allObjects(scene))
    if (o->name() == name) named.push_back(o);
  if (named.size() == 1) return named[0];
  if (named.size() > 1)
    return Error(std::to_string(named.size()) + " objects are named '" + name +
                 "'; give its path from a root (Root/Child)");
  if (auto slash = name.find('/'); slash != std::string::npos) {
    for (auto& r : scene.roots())
      if (r->name() == name.substr(0, slash))
        if (SceneObject* o = r->findChild(name.substr(slash + 1))) return o;
  }
  return Error("no object named '" + name + "'");
}

// --- the document: the original file keeps its text for every root the operation did not change

// The writer's numbers come from floats: write the shortest text that reads back as the same float, so a
// field of 0.11 stays 0.11 and not 0.10999999940395355.
Json numberJson(double d) {
  if (!std::isfinite(d)) return nullptr;  // refused by the loader, so the written file is refused too
  if (d == std::floor(d) && std::fabs(d) < 9e15) return static_cast<long long>(d);
  float f = static_cast<float>(d);
  if (static_cast<double>(f) == d) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double shortest = d;
    std::from_chars(buf, res.ptr, shortest);
    return shortest;
  }
  return d;
}

Json toOrderedJson(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return nullptr;
    case Value::Kind::Bool: return v.asBool();
    case Value::Kind::Number: return numberJson(v.asNumber());
    case Value::Kind::String: return v.asString();
    case Value::Kind::Array: {
      Json a = Json::array();
      for (const auto& e : v.asArray()) a.push_back(toOrderedJson(e));
      return a;
    }
    case Value::Kind::Object: {
      Json o = Json::object();
      for (const auto& [k, e] : v.asObject()) o[k] = toOrderedJson(e);
      return o;
    }
  }
  return nullptr;
}

// Every "id" of the objects of a written or authored document.
void idsOf(const Value& object, std::set<std::string>& out) {
  if (const Value* id = object.find("id"); id && id->isString()) out.insert(id->asString());
  if (const Value* kids = object.find("children"); kids && kids->isArray())
    for (const auto& k : kids->asArray()) idsOf(k, out);
}

// Every "#id" a value refers to (component fields and template overrides).
void refsIn(const Value& v, std::set<std::string>& out) {
  if (v.isString()) {
    const std::string& s = v.asString();
    if (s.size() > 1 && s[0] == '#')
      out.insert(s.substr(1, s.find('/') == std::string::npos ? std::string::npos : s.find('/') - 1));
  } else if (v.isArray()) {
    for (const auto& e : v.asArray()) refsIn(e, out);
  } else if (v.isObject()) {
    for (const auto& [k, e] : v.asObject()) refsIn(e, out);
  }
}

void refsOfObject(const Value& object, std::set<std::string>& out) {
  if (const Value* c = object.find("components")) refsIn(*c, out);
  if (const Value* f = object.find("fields")) refsIn(*f, out);
  if (const Value* kids = object.find("children"); kids && kids->isArray())
    for (const auto& k : kids->asArray()) refsOfObject(k, out);
}

// The writer gives every object an id; keep only the ids the author wrote and those something refers to.
Value stripIds(const Value& object, const std::set<std::string>& keep) {
  Value out;
  for (const auto& [k, e] : object.asObject()) {
    if (k == "id" && e.isString() && !keep.count(e.asString())) continue;
    if (k == "children" && e.isArray()) {
      Value kids;
      kids.array();
      for (const auto& c : e.asArray()) kids.array().push_back(stripIds(c, keep));
      out.set(k, std::move(kids));
      continue;
    }
    out.set(k, e);
  }
  return out;
}

Value stripDocument(const Value& written, const std::set<std::string>& authored) {
  std::set<std::string> keep = authored;
  for (const auto& r : written.find("objects")->asArray()) refsOfObject(r, keep);
  Value roots;
  roots.array();
  for (const auto& r : written.find("objects")->asArray()) roots.array().push_back(stripIds(r, keep));
  return roots;
}

// An object's entry without its children.
Value own(const Value& object) {
  Value out{Value::Object{}};
  for (const auto& [k, e] : object.asObject())
    if (k != "children") out.set(k, e);
  return out;
}

const Value::Array& childrenOf(const Value& object) {
  static const Value::Array none;
  const Value* kids = object.find("children");
  return kids && kids->isArray() ? kids->asArray() : none;
}

std::optional<Json> mergeList(const Json& authored, const Value::Array& before, const Value::Array& after,
                              int& replaced);

// The authored entry `d` of an object the writer wrote as `w0` before the operation and `w1` after it: kept as
// authored where the operation changed nothing, the writer's form only for the objects it changed. Children
// are matched by position (an operation may append children, as a set-up that builds widgets does).
Json mergeObject(const Json& d, const Value& w0, const Value& w1, int& replaced) {
  if (w0 == w1) return d;
  static const Json noKids = Json::array();
  const Json& dk = d.contains("children") ? d["children"] : noKids;
  std::optional<Json> kids = mergeList(dk, childrenOf(w0), childrenOf(w1), replaced);
  if (!kids) {
    ++replaced;
    return toOrderedJson(w1);
  }
  Json out;
  if (own(w0) == own(w1)) {
    out = d;
  } else {
    out = toOrderedJson(own(w1));
    ++replaced;
  }
  if (kids->empty()) out.erase("children");
  else out["children"] = std::move(*kids);
  return out;
}

// Nothing when the lists cannot be matched by position (the operation removed or reordered objects).
std::optional<Json> mergeList(const Json& authored, const Value::Array& before, const Value::Array& after,
                              int& replaced) {
  if (!authored.is_array() || authored.size() != before.size() || after.size() < before.size()) return std::nullopt;
  Json out = Json::array();
  for (size_t i = 0; i < before.size(); ++i) out.push_back(mergeObject(authored[i], before[i], after[i], replaced));
  for (size_t i = before.size(); i < after.size(); ++i) {
    out.push_back(toOrderedJson(after[i]));
    ++replaced;
  }
  return out;
}

// SCENE as a file, or as a name of the build list. Empty with `error` and `status` set when it is neither: a
// name that looks like a path is a missing file, any other an unknown level.
fs::path sceneFile(Engine& engine, const std::string& scene, std::string& name, std::string& error, int& status) {
  std::error_code ec;
  if (fs::is_regular_file(scene, ec)) {
    name = fs::path(scene).stem().string();
    return scene;
  }
  if (scene.find('/') != std::string::npos || fs::path(scene).extension() == ".json" || fs::exists(scene, ec)) {
    error = "cannot read the scene file '" + scene + "'";
    status = kExitFailure;
    return {};
  }
  if (std::string unknown = unknownLevel(engine.project(), scene); !unknown.empty()) {
    error = unknown;
    status = kExitUsage;
    return {};
  }
  name = scene;
  return fs::path(engine.assetDir()) / engine.project().scene(engine.project().sceneIndex(scene))->file;
}

}  // namespace

std::string resetObject(Engine&, Scene& scene, const std::string& object) {
  std::vector<SceneObject*> targets;
  if (object.empty()) {
    targets = allObjects(scene);
  } else {
    Result<SceneObject*> o = findObject(scene, object);
    if (!o) return o.error().text();
    targets.push_back(*o);
  }
  // The list is taken first: a reset may build children (and their components are not reset by it). It may
  // also destroy objects (a chain drops its parts), which a scene that is not live frees at once: the list
  // holds references, and a component gone by its turn is passed over.
  std::vector<Ref<Component>> components;
  for (SceneObject* o : targets)
    for (auto& c : o->components()) components.emplace_back(c.get());
  for (const Ref<Component>& c : components)
    if (Component* live = c.get()) live->reset();
  return {};
}

std::unique_ptr<Engine> editingEngine(const std::string& assetDir) {
  EngineConfig config;
  config.assetDir = assetDir;
  auto engine = std::make_unique<Engine>(config);
  registerPlatformTypes(engine->types());
  registerPublisherTypes(engine->types());
  registerGameTypes(engine->types());
  return engine;
}

namespace {

// The assets folder `assets` names, with a project file that reads; or why there is none.
Result<std::string> editableAssets(const std::string& assets) {
  std::string assetDir = findAssetDir(assets);
  if (assetDir.empty()) return Error(noAssetsMessage(assets));
  if (Result<std::string> checked = checkLevel(assetDir, {}); !checked) return std::move(checked).error();
  return assetDir;
}

}  // namespace

AuthorOutcome authorScene(const std::string& assets, const std::string& scene, const std::string& object,
                          const SceneEdit& edit) {
  AuthorOutcome out;
  Result<std::string> found = editableAssets(assets);
  if (!found) return {kExitFailure, found.error().text(), false};
  const std::string& assetDir = *found;
  try {
    std::unique_ptr<Engine> editing = editingEngine(assetDir);
    Engine& engine = *editing;

    std::string sceneName, error;
    int status = 0;
    fs::path path = sceneFile(engine, scene, sceneName, error, status);
    if (path.empty()) return {status, error, false};
    std::string text = readFile(path.string());

    Json original;
    try {
      original = parseOrderedJson(text);
    } catch (const nlohmann::json::exception& e) {
      return {1, path.string() + ": not valid JSON: " + e.what(), false};
    }
    Value document = parseJson(text, path.string());
    std::unique_ptr<Scene> built = engine.loader().buildScene(document, sceneName,
                                                              engine.project().sceneIndex(sceneName), path.string());
    std::set<std::string> authored;
    for (const auto& r : document.find("objects")->asArray()) idsOf(r, authored);

    Value before = stripDocument(engine.loader().writeScene(*built), authored);
    if (std::string failed = edit(engine, *built, object); !failed.empty())
      return {1, path.string() + ": " + failed, false};
    Value after = stripDocument(engine.loader().writeScene(*built), authored);

    // Objects the operation left alike keep their authored text; the others take the writer's form.
    Json result = original;
    int replaced = 0;
    if (std::optional<Json> merged = mergeList(original["objects"], before.asArray(), after.asArray(), replaced)) {
      result["objects"] = std::move(*merged);
    } else {
      result["objects"] = toOrderedJson(after);
      replaced = static_cast<int>(after.asArray().size());
    }
    // The file keeps its own ending: a final line feed if it had one.
    std::string written = result.dump(1) + (!text.empty() && text.back() == '\n' ? "\n" : "");
    if (written == text) return {0, path.string() + ": nothing to change", false};

    // A file the game could not load again is never written.
    engine.loader().buildScene(parseJson(written, path.string()), sceneName, -1, path.string() + " (as written)");
    if (Result<void> saved = writeFileReplacing(path.string(), written); !saved)
      return {1, saved.error().text(), false};
    out.changed = true;
    out.message = path.string() + ": " + std::to_string(replaced) + (replaced == 1 ? " object" : " objects") +
                  " rewritten";
    return out;
  } catch (const LoadError& e) {
    return {1, e.what(), false};
  }
}

namespace {

int reportAuthor(const AuthorOutcome& r) {
  if (r.exitStatus == 0) std::printf("%s\n", r.message.c_str());
  else printError("ricochet author", Error(r.message));
  return r.exitStatus;
}

}  // namespace

void addAuthorCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("author", "Editor set-up operations on a scene file, written back in place");
  struct Options {
    std::string assets;
    bool all = false;
    std::vector<std::string> positional;  // OBJECT SCENE, or SCENE with --all
    std::vector<bool> chosen;
  };
  auto o = std::make_shared<Options>();
  o->chosen.assign(operations().size(), false);
  for (size_t i = 0; i < operations().size(); ++i)
    cmd->add_flag_callback(
        operations()[i].flag, [o, i] { o->chosen[i] = true; }, operations()[i].help);
  cmd->add_flag("--all", o->all, "Run the operation on every object of the scene (no OBJECT)");
  cmd->add_option("--assets", o->assets, kAssetsHelp)->type_name("DIR");
  cmd->add_option("args", o->positional, "OBJECT SCENE (or SCENE with --all); SCENE is a file or a scene name");
  auto level = std::make_shared<AuthorNewLevel::Request>();
  auto budget = std::make_shared<int>(0);
  auto* newLevel = cmd->add_option("--new-level", level->name,
                                   "Add NAME as the next level: its scene file, build-list entry and level data")
                       ->type_name("NAME");
  cmd->add_option("--from", level->from, "With --new-level: the level whose scene file NAME starts as a copy of")
      ->type_name("LEVEL")
      ->needs(newLevel);
  auto* budgetOption = addWholeOption(*cmd, "--budget", *budget, 1, 99,
                                      "With --new-level: its shots (default: those of --from's level, else 2)")
                           ->needs(newLevel);
  cmd->add_option("--title", level->title, "With --new-level: the name players see")
      ->type_name("TEXT")
      ->needs(newLevel);
  cmd->add_option("--hint", level->hint, "With --new-level: the line shown while it is played")
      ->type_name("TEXT")
      ->needs(newLevel);
  cmd->callback([&action, o, level, budget, budgetOption] {
    if (!level->name.empty()) {
      if (budgetOption->count() > 0) level->budget = *budget;
      action = [o, level]() -> int {
        level->assets = o->assets;
        return reportAuthor(AuthorNewLevel::run(*level));
      };
      return;
    }
    const Operation* op = nullptr;
    for (size_t i = 0; i < operations().size(); ++i)
      if (o->chosen[i]) {
        if (op) refuseArgument("one operation at a time");
        op = &operations()[i];
      }
    if (!op) refuseArgument("name an operation (--reset, --layout-chain, --new-level)");
    const size_t want = o->all ? 1 : 2;
    if ((o->all && !op->takesAll) || o->positional.size() != want)
      refuseArgument(std::string(op->flag) + " takes " +
                     (op->takesAll ? "OBJECT SCENE, or --all SCENE" : "OBJECT SCENE"));
    action = [o, op]() -> int {
      std::string object = o->all ? std::string() : o->positional[0];
      return reportAuthor(authorScene(o->assets, o->positional.back(), object, op->edit));
    };
  });
}

}  // namespace rc::app
