// `ricochet replay FILE`: a recording of `ricochet play --record` played in a window at its recorded pace. The
// replay never touches the player's settings: it starts from the recorded ones in a file of its own.
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>

#include "app/ErrorOutput.h"
#include "app/ProgramSetup.h"
#include "app/ScenarioRunner.h"
#include "app/ScratchFolder.h"
#include "app/SessionLogFile.h"
#include "app/Subcommand.h"
#include "app/WindowSession.h"
#include "platform/core/FileRead.h"
#include "platform/core/TypeRegistry.h"

namespace rc::app {

namespace {

// Turns a recording file into a window session: the text is read and parsed into a playback, the
// assets are checked against that playback's scene, and the session gets both, plus a settings
// path in a scratch folder. A step that fails prints its error and returns an exit status at once,
// so the session starts only after every check has passed.
int runReplay(const std::string& file, const std::string& assetsOption) {
  Result<std::string> text = tryLoad([&] { return readRegularFile(file, kMaxScenarioBytes); });
  if (!text) {
    printError("ricochet replay", Error(text.error()).under("cannot read the recording"));
    return kExitFailure;
  }
  Result<std::unique_ptr<ScenarioPlayback>> parsed = ScenarioPlayback::parse(*text, file);
  if (!parsed) {
    printError("ricochet replay", parsed.error());
    return kExitFailure;
  }
  std::shared_ptr<ScenarioPlayback> playback = std::move(*parsed);
  std::string assets;
  // Parsing has to come first because the scene to check is the recording's own. A scene missing
  // from the build list gives kExitUsage, a missing or bad project kExitFailure.
  if (int status = prepareAssets("replay", assetsOption, playback->sceneName(), assets)) return status;
  if (std::string why = noDisplayReason(); !why.empty()) {
    printError("ricochet replay", Error(why));
    return kExitFailure;
  }
  SessionLogFile logFile;
  // Optional so that a throwing constructor is caught below while the folder itself outlives the
  // try block: settingsPath points into it until runWindowSession returns.
  std::optional<ScratchFolder> folder;
  try {
    folder.emplace("replay");
  } catch (const std::exception& e) {
    printError("ricochet replay", Error(e.what()).under("no folder for the recorded settings"));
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
  // The callback only stores the action; the shared strings keep the parsed values alive after
  // this function has returned.
  cmd->callback([&action, file, assets] { action = [file, assets] { return runReplay(*file, *assets); }; });
}

}  // namespace rc::app
