// `ricochet levels [--assets DIR]`: the build list as a level author reads it — each scene's build index and
// name, and from the level data (resources/LevelData.json, one entry per build index) the shots it gives
// (`BulletesForLevel`), the solver's best (`par`) and the name players see. "-" where an entry has none.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>

#include "app/ErrorOutput.h"
#include "app/ProgramSetup.h"
#include "app/Subcommand.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Project.h"

namespace rc::app {

namespace {

std::string field(const Value* entry, const char* key) {
  const Value* v = entry ? entry->find(key) : nullptr;
  if (!v) return "-";
  if (v->isString()) return v->asString().empty() ? "-" : v->asString();
  if (v->isNumber()) return std::to_string(static_cast<long long>(v->asNumber()));
  return "-";
}

int runLevels(const std::string& given) {
  std::string assetDir;
  if (int status = prepareAssets("levels", given, {}, assetDir)) return status;
  const std::filesystem::path dir(assetDir);
  Project project;
  Value levelData;
  try {
    project = Project::load((dir / "project.json").string());
    const std::string dataPath = (dir / "resources" / "LevelData.json").string();
    if (std::error_code ec; std::filesystem::exists(dataPath, ec)) levelData = parseJson(readFile(dataPath), dataPath);
  } catch (const LoadError& e) {
    printError("ricochet levels", e.error());
    return kExitFailure;
  } catch (const std::exception& e) {
    printError("ricochet levels", Error(e.what()));
    return kExitFailure;
  }
  const Value* entries = levelData.isObject() ? levelData.find("bulletsc") : nullptr;
  auto entryAt = [&](size_t i) -> const Value* {
    return entries && entries->isArray() && i < entries->asArray().size() ? &entries->asArray()[i] : nullptr;
  };
  // The name players see comes last: its width on a terminal is not its length in bytes.
  std::printf("%-5s  %-12s  %6s  %3s  %s\n", "index", "scene", "budget", "par", "name");
  for (size_t i = 0; i < project.scenes.size(); ++i) {
    const Value* entry = entryAt(i);
    std::printf("%5zu  %-12s  %6s  %3s  %s\n", i, project.scenes[i].name.c_str(),
                field(entry, "BulletesForLevel").c_str(), field(entry, "par").c_str(), field(entry, "name").c_str());
  }
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  printError("ricochet levels", Error("cannot write the list to standard output"));
  return kExitFailure;
}

}  // namespace

void addLevelsCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand(
      "levels",
      "List the build list: each scene's index and name, its budget of shots, the solver's best (par) "
      "and the name players see");
  auto assets = std::make_shared<std::string>();
  cmd->add_option("--assets", *assets, kAssetsHelp)->type_name("DIR");
  cmd->callback([&action, assets] { action = [assets] { return runLevels(*assets); }; });
}

}  // namespace rc::app
