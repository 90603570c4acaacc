// `ricochet play --watch`: the active scene reloaded when its files change (see SceneWatcher.h).
#include "app/SceneWatcher.h"
#include "app/ErrorOutput.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Project.h"
#include "platform/render/Graphics.h"

namespace rc::app {

namespace {

namespace fs = std::filesystem;

void stringsOf(const nlohmann::json& v, std::set<std::string>& out) {
  if (v.is_string()) {
    out.insert(v.get<std::string>());
  } else if (v.is_structured()) {
    for (const auto& e : v) stringsOf(e, out);
  }
}

// Every string of a JSON file; none when it cannot be read or parsed (an edit half saved: its own stamp still
// shows the next save).
std::set<std::string> stringsIn(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::set<std::string> out;
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_discarded()) stringsOf(doc, out);
  return out;
}

// Whether a string may be a file stem inside a folder of the assets (no way out of it).
bool plainStem(const std::string& s) {
  return !s.empty() && s.size() < 200 && s[0] != '/' && s.find("..") == std::string::npos &&
         s.find('\\') == std::string::npos && s.find('\0') == std::string::npos;
}

}  // namespace

SceneWatcher::SceneWatcher(std::string assetDir) : dir_(std::move(assetDir)) {}

SceneWatcher::Stamp SceneWatcher::stampOf(const fs::path& path) {
  Stamp s;
  s.path = path;
  std::error_code ec;
  s.time = fs::last_write_time(path, ec);
  if (ec) return s;
  s.size = fs::file_size(path, ec);
  s.exists = !ec;
  return s;
}

void SceneWatcher::collect() {
  stamps_.clear();
  if (sceneFile_.empty()) return;
  std::set<fs::path> seen;
  std::vector<fs::path> toRead{dir_ / sceneFile_};
  seen.insert(toRead.back());
  // The scene, then each template it names, then each template those name, ...
  while (!toRead.empty()) {
    fs::path file = toRead.back();
    toRead.pop_back();
    stamps_.push_back(stampOf(file));
    for (std::string s : stringsIn(file)) {
      if (!s.empty() && (s[0] == '$' || s[0] == '@')) s.erase(0, 1);  // an asset named by reference: "$Box"
      if (!plainStem(s)) continue;
      std::error_code ec;
      const fs::path tmpl = dir_ / "templates" / (s + ".json"), sprite = dir_ / "sprites" / (s + ".svg");
      if (fs::is_regular_file(tmpl, ec) && seen.insert(tmpl).second) toRead.push_back(tmpl);
      if (fs::is_regular_file(sprite, ec) && seen.insert(sprite).second) stamps_.push_back(stampOf(sprite));
    }
  }
}

void SceneWatcher::watch(const std::string& sceneFile) {
  if (sceneFile == sceneFile_) return;
  sceneFile_ = sceneFile;
  collect();
}

bool SceneWatcher::changed() {
  for (const Stamp& s : stamps_) {
    if (stampOf(s.path) == s) continue;
    lastChange_ = s.path.string();
    collect();
    return true;
  }
  return false;
}

bool SceneWatcher::poll(Engine& engine, std::chrono::steady_clock::time_point now) {
  if (const SceneEntry* entry = engine.project().scene(engine.activeSceneIndex())) watch(entry->file);
  if (now < next_) return false;
  next_ = now + kInterval;
  return changed();
}

void SceneWatcher::reload(Engine& engine) {
  const std::string scene = engine.activeSceneName();
  engine.rereadTemplates();
  if (auto* graphics = engine.service<Graphics>()) graphics->renderer().rereadSprites();
  // A scene that no longer loads leaves the one on screen, with the loader's message in the log.
  const bool reloaded = engine.loadSceneNow(scene);
  printError("ricochet play",
             Error(scene + (reloaded ? " reloaded" : " not reloaded: its file does not load (see the log)")),
             reloaded ? LogLevel::Info : LogLevel::Error);
}

std::vector<std::string> SceneWatcher::files() const {
  std::vector<std::string> out;
  for (const Stamp& s : stamps_) out.push_back(s.path.string());
  return out;
}

}  // namespace rc::app
