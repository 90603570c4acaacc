// `ricochet replay FILE`: a recording of `ricochet play --record` played in a window at its recorded pace. The
// replay never touches the player's settings: it starts from the recorded ones in a file of its own.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/ProgramSetup.h"
#include "app/ScratchFolder.h"
#include "app/ScenarioRunner.h"
#include "app/SessionLogFile.h"
#include "app/Subcommand.h"
#include "app/WindowSession.h"
#include "platform/core/FileRead.h"
#include "platform/core/TypeRegistry.h"

namespace rc::app {

namespace {

int runReplay(const std::string& file, const std::string& assetsOption) {
  std::string text;
  try {
    text = readRegularFile(file, kMaxScenarioBytes);
  } catch (const LoadError& e) {
    std::fprintf(stderr, "ricochet replay: cannot read the recording: %s\n", e.what());
    return kExitFailure;
  }
  std::string error;
  std::shared_ptr<ScenarioPlayback> playback = ScenarioPlayback::parse(text, file, error);
  if (!playback) {
    std::fprintf(stderr, "ricochet replay: %s\n", error.c_str());
    return kExitFailure;
  }
  std::string assets;
  if (int status = prepareAssets("replay", assetsOption, playback->sceneName(), assets)) return status;
  if (std::string why = noDisplayReason(); !why.empty()) {
    std::fprintf(stderr, "ricochet replay: %s\n", why.c_str());
    return kExitFailure;
  }
  SessionLogFile logFile;
  std::optional<ScratchFolder> folder;
  try {
    folder.emplace("replay");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ricochet replay: no folder for the recorded settings: %s\n", e.what());
    return kExitFailure;
  }
  WindowSessionOptions session;
  session.command = "ricochet replay";
  session.assets = assets;
  session.settingsPath = folder->file("settings.db");
  session.replay = playback;
  return runWindowSession(session);
}

}  // namespace

void addReplayCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("replay", "Play a recording of `play --record` in a window at its pace");
  auto file = std::make_shared<std::string>();
  auto assets = std::make_shared<std::string>();
  cmd->add_option("file", *file, "The recording (a scenario file)")->required();
  cmd->add_option("--assets", *assets, kAssetsHelp)->type_name("DIR");
  cmd->callback([&action, file, assets] { action = [file, assets] { return runReplay(*file, *assets); }; });
}

}  // namespace rc::app
