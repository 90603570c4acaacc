// `ricochet author --new-level`: a scene made a level of the game (see AuthorNewLevel.h).
#include "app/AuthorNewLevel.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "app/ProgramSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/FileWrite.h"
#include "platform/core/JsonValue.h"
#include "platform/core/SceneLoader.h"

namespace rc::app {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

bool readWhole(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool plainLevelName(const std::string& name) {
  if (name.size() <= 5 || name.size() > 64 || name.rfind("Level", 0) != 0) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// A value on one line with a space after every ':' and ',', as the project file is written by hand.
std::string oneLine(const Json& v) {
  if (v.is_object()) {
    std::string out = "{";
    for (auto it = v.begin(); it != v.end(); ++it)
      out += (it == v.begin() ? "" : ", ") + Json(it.key()).dump() + ": " + oneLine(it.value());
    return out + "}";
  }
  if (v.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + oneLine(v[i]);
    return out + "]";
  }
  return v.dump();
}

// The project file's layout: its keys one a line, the scene list one scene a line.
std::string projectText(const Json& project) {
  std::string out = "{\n";
  for (auto it = project.begin(); it != project.end(); ++it) {
    out += (it == project.begin() ? "  " : ",\n  ") + Json(it.key()).dump() + ": ";
    if (it.key() == "scenes" && it.value().is_array() && !it.value().empty()) {
      out += "[\n";
      for (size_t i = 0; i < it.value().size(); ++i) out += (i ? ",\n    " : "    ") + oneLine(it.value()[i]);
      out += "\n  ]";
    } else {
      out += oneLine(it.value());
    }
  }
  return out + "\n}\n";
}

struct Planned {
  fs::path path;
  std::string text;
  std::optional<std::string> before;  // the file's text before, or none when the command makes it
};

// Every file is checked and its new text made before the first is written; a write that fails puts back the
// files written before it.
AuthorOutcome writeAll(const std::vector<Planned>& plan, const AuthorNewLevel::WriteFile& write) {
  for (size_t i = 0; i < plan.size(); ++i) {
    if (std::string error = write(plan[i].path.string(), plan[i].text); !error.empty()) {
      for (size_t j = 0; j < i; ++j) {
        if (plan[j].before) {
          write(plan[j].path.string(), *plan[j].before);
        } else {
          std::error_code ec;
          fs::remove(plan[j].path, ec);
        }
      }
      return {1, error, false};
    }
  }
  return {0, {}, true};
}

// The scene loads with the game's types (built, not brought live): what the game would refuse is refused here.
std::string checkScene(const std::string& assetDir, const std::string& text, const std::string& name,
                       const std::string& where) {
  try {
    std::unique_ptr<Engine> engine = editingEngine(assetDir);
    engine->loader().buildScene(parseJson(text, where), name, -1, where);
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

// The new level's data: the budget asked for, else the copied level's, else 2; par 0 until it is solved.
Json levelEntry(const AuthorNewLevel::Request& r, const Json& entries, int fromIndex) {
  Json entry = Json::object();
  int budget = r.budget.value_or(2);
  if (!r.budget && fromIndex >= 0 && static_cast<size_t>(fromIndex) < entries.size())
    budget = entries[fromIndex].value("BulletesForLevel", 2);
  entry["BulletesForLevel"] = budget;
  if (!r.title.empty()) entry["name"] = r.title;
  entry["par"] = 0;
  if (!r.hint.empty()) entry["hint"] = r.hint;
  return entry;
}

// The request checked against the project; fills `plan` with the three files' new texts.
AuthorOutcome plan(const AuthorNewLevel::Request& r, const fs::path& dir, std::vector<Planned>& out) {
  const fs::path projectPath = dir / "project.json", dataPath = dir / "resources" / "LevelData.json";
  std::string projectSource, dataSource;
  if (!readWhole(projectPath, projectSource)) return {1, "cannot read '" + projectPath.string() + "'", false};
  if (!readWhole(dataPath, dataSource)) return {1, "cannot read '" + dataPath.string() + "'", false};
  Json project, data;
  try {
    project = Json::parse(projectSource);
    data = Json::parse(dataSource);
  } catch (const nlohmann::json::exception& e) {
    return {1, "not valid JSON: " + std::string(e.what()), false};
  }
  if (!project.contains("scenes") || !project["scenes"].is_array())
    return {1, projectPath.string() + ": no \"scenes\" list", false};
  if (!data.contains("bulletsc") || !data["bulletsc"].is_array())
    return {1, dataPath.string() + ": no \"bulletsc\" list", false};
  Json& scenes = project["scenes"];
  Json& entries = data["bulletsc"];

  int fromIndex = -1;
  size_t after = 0;  // the build index the new level takes: right after the last level
  for (size_t i = 0; i < scenes.size(); ++i) {
    const std::string name = scenes[i].value("name", "");
    if (name == r.name) return {2, "'" + r.name + "' is already in the build list (project.json)", false};
    if (name == r.from) fromIndex = static_cast<int>(i);
    if (name.rfind("Level", 0) == 0) after = i + 1;
  }
  if (!r.from.empty() && fromIndex < 0) return {2, "no scene named '" + r.from + "' in the build list", false};
  const std::string file = "scenes/" + r.name + ".json";
  const fs::path scenePath = dir / file;
  std::error_code ec;
  const bool exists = fs::exists(scenePath, ec);
  std::string sceneText;
  if (!r.from.empty()) {
    if (exists) return {2, file + " is already there: leave out --from to add it as it is", false};
    const fs::path source = dir / scenes[fromIndex].value("file", "");
    if (!readWhole(source, sceneText)) return {1, "cannot read '" + source.string() + "'", false};
  } else if (!exists || !readWhole(scenePath, sceneText)) {
    return {2, "no " + file + " in " + dir.string() + ": copy a level there first, or give --from LEVEL", false};
  }
  if (std::string why = checkScene(dir.string(), sceneText, r.name, scenePath.string()); !why.empty())
    return {1, why, false};

  const Json entry = levelEntry(r, entries, fromIndex);
  const int budget = entry["BulletesForLevel"];
  // Entries follow the build indices: one for each scene before the new one, and the new one in its place.
  while (entries.size() < after) entries.push_back(Json{{"BulletesForLevel", 10}});
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(after), entry);
  scenes.insert(scenes.begin() + static_cast<std::ptrdiff_t>(after), Json{{"name", r.name}, {"file", file}});

  if (!exists) out.push_back({scenePath, sceneText, std::nullopt});
  out.push_back({dataPath, data.dump(1) + "\n", dataSource});
  out.push_back({projectPath, projectText(project), projectSource});  // last: it is what makes the level exist
  AuthorOutcome told{0,
                     file + ": build index " + std::to_string(after) + ", " + std::to_string(budget) +
                         (budget == 1 ? " shot" : " shots") + (r.title.empty() ? "" : ", '" + r.title + "'") +
                         (r.from.empty() ? "" : ", copied from " + r.from),
                     true};
  return told;
}

}  // namespace

std::string AuthorNewLevel::writeWhole(const std::string& path, const std::string& text) {
  // The program's one writer: a new file beside the old, renamed over it, so a full disk leaves the old one whole.
  Result<void> written = writeFileReplacing(path, text);
  return written ? std::string() : written.error().text();
}

AuthorOutcome AuthorNewLevel::run(const Request& request, const WriteFile& write) {
  if (!plainLevelName(request.name))
    return {2, "'" + request.name + "' is not a level name: 'Level' and then letters, digits, '_' or '-'", false};
  if (request.budget && (*request.budget < 1 || *request.budget > 99))
    return {2, "--budget " + std::to_string(*request.budget) + " is not a number of shots from 1 to 99", false};
  std::string assetDir = findAssetDir(request.assets);
  if (assetDir.empty()) return {2, "no assets folder with a project.json found (use --assets DIR)", false};
  std::vector<Planned> files;
  AuthorOutcome planned;
  try {
    planned = plan(request, assetDir, files);
  } catch (const nlohmann::json::exception& e) {  // a field of the wrong kind in the project or the level data
    return {1, assetDir + ": project.json or resources/LevelData.json: " + e.what(), false};
  }
  if (planned.exitStatus != 0) return planned;
  AuthorOutcome written = writeAll(files, write);
  if (written.exitStatus != 0) return written;
  return planned;
}

}  // namespace rc::app
