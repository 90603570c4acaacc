// `ricochet play`: the game in a real window with the simulated host activity standing in for the phone's.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

#include "app/Arguments.h"
#include "app/ErrorOutput.h"
#include "app/ProgramSetup.h"
#include "app/SceneWatcher.h"
#include "app/SessionLogFile.h"
#include "app/SessionRecorder.h"
#include "app/StateReport.h"
#include "app/Subcommand.h"
#include "app/WindowSession.h"
#include "platform/host/SimulatedHost.h"

namespace rc::app {

namespace {

// The window's own options: fullscreen, and where a driver of the window (a test, a tool) reads what the game
// shows (`--state-out`, `--state-watch`).
struct WindowExtras {
  bool fullscreen = false;
  std::string statePath;
  std::vector<std::string> stateWatch;
  bool watch = false;  // reload the scene when its files change (`--watch`)
};

int playInWindow(const std::string& assetsOption, const std::string& sceneOption, const std::string& hostConfig,
                 const std::string& recordPath, const WindowExtras& extras) {
  std::string assets;
  if (int status = prepareAssets("play", assetsOption, sceneOption, assets)) return status;
  // On the desktop a simulated host activity stands in for the phone's (its console shows what the game asks).
  SimulatedHostConfig hostSetup = SimulatedHostConfig::defaults();
  if (!hostConfig.empty()) {
    Result<SimulatedHostConfig> loaded = SimulatedHostConfig::load(hostConfig);
    if (!loaded) {
      printError("ricochet play", loaded.error());
      return kExitFailure;
    }
    hostSetup = std::move(*loaded);
  }
  // As the phone asks on its first launch, unless the set-up answers for the player.
  if (!hostSetup.consent) hostSetup.consent = ConsentAnswer::Ask;
  if (std::string why = noDisplayReason(); !why.empty()) {
    printError("ricochet play", Error(why));
    return kExitFailure;
  }
  SessionLogFile logFile;
  WindowSessionOptions session;
  session.command = "ricochet play";
  session.assets = assets;
  session.scene = sceneOption;
  session.fullscreen = extras.fullscreen;
  session.makeHost = [hostSetup] { return std::make_unique<SimulatedHost>(hostSetup); };
  if (!recordPath.empty()) {
    // The replay's host implements the same methods and sends no replies of its own: the recording holds
    // every answer the game received, at the frame it arrived.
    session.record = std::make_shared<SessionRecorder>(recordPath, hostSetup.methodsJson());
  }
  if (!extras.statePath.empty()) {
    Result<std::unique_ptr<StateReport>> report = StateReport::open(extras.statePath, extras.stateWatch);
    if (!report) {
      printError("ricochet play", report.error());
      return kExitFailure;
    }
    session.state = std::move(*report);
  }
  if (extras.watch) session.watch = std::make_shared<SceneWatcher>(assets);
  int status = runWindowSession(session);
  if (session.record && status == 0)
    printError("ricochet", Error("recorded " + std::to_string(session.record->frames()) + " frames to " + recordPath),
               LogLevel::Info);
  return status;
}

}  // namespace

int runPlay(const std::string& assetsOption, const std::string& sceneOption, const std::string& hostConfig,
            const std::string& recordPath, bool fullscreen, bool watch) {
  WindowExtras extras;
  extras.fullscreen = fullscreen;
  extras.watch = watch;
  return playInWindow(assetsOption, sceneOption, hostConfig, recordPath, extras);
}

void addPlayCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("play", "Play the game in a window (from build index 0 or --scene)");
  auto assets = std::make_shared<std::string>();
  auto scene = std::make_shared<std::string>();
  auto hostConfig = std::make_shared<std::string>();
  cmd->add_option("--scene", *scene, "Scene to start with (a name in the project's scene list)")->type_name("NAME");
  cmd->add_option("--assets", *assets, kAssetsHelp)->type_name("DIR");
  auto record = std::make_shared<std::string>();
  cmd->add_option("--host-config", *hostConfig,
                  "Simulated host activity set-up (JSON; default: every method, videos pay)");
  cmd->add_option("--record", *record,
                  "Record the session (input, host messages, frame times) to FILE, a scenario "
                  "that `run` and `replay` play")
      ->type_name("FILE");
  auto extras = std::make_shared<WindowExtras>();
  cmd->add_flag("--fullscreen", extras->fullscreen,
                "Start in fullscreen (F11 switches between fullscreen and a window)");
  cmd->add_flag("--watch", extras->watch, "Reload the scene when its file, or a template or sprite it uses, changes");
  cmd->add_option("--state-out", extras->statePath,
                  "Write a line of what the game shows after every frame to FILE "
                  "(frame, scene, level time, the --state-watch values), for a driver "
                  "of the window to wait on")
      ->type_name("FILE");
  cmd->add_option("--state-watch", extras->stateWatch,
                  "Values for --state-out, named as a scenario's watches "
                  "(#Object.active, #Object.Type.field, Type.field)")
      ->type_name("NAME");
  cmd->callback([&action, assets, scene, hostConfig, record, extras] {
    if (extras->watch && !record->empty())
      refuseArgument("--watch and --record do not go together: a recording cannot replay a reload");
    action = [assets, scene, hostConfig, record, extras] {
      return playInWindow(*assets, *scene, *hostConfig, *record, *extras);
    };
  });
}

}  // namespace rc::app
