// `ricochet play`: the game in a real window with the simulated host activity standing in for the phone's.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>

#include "app/ProgramSetup.h"
#include "app/SceneWatcher.h"
#include "app/SessionRecorder.h"
#include "app/Subcommand.h"
#include "app/WindowSession.h"
#include "platform/host/SimulatedHost.h"

namespace rc::app {

int runPlay(const std::string& assetsOption, const std::string& sceneOption, const std::string& hostConfig,
            const std::string& recordPath, bool watch) {
  if (watch && !recordPath.empty()) {
    std::fprintf(stderr, "ricochet: --watch and --record do not go together: a recording cannot replay a reload\n");
    return 2;
  }
  std::string assets = findAssetDir(assetsOption);
  if (assets.empty()) {
    std::fprintf(stderr, "ricochet: no assets folder with a project.json found (use --assets DIR)\n");
    return 2;
  }
  // On the desktop a simulated host activity stands in for the phone's (its console shows what the game asks).
  SimulatedHostConfig hostSetup = SimulatedHostConfig::defaults();
  if (!hostConfig.empty()) {
    try {
      hostSetup = SimulatedHostConfig::load(hostConfig);
    } catch (const HostConfigError& e) {
      std::fprintf(stderr, "ricochet: %s\n", e.what());
      return 2;
    }
  }
  WindowSessionOptions session;
  session.assets = assets;
  session.scene = sceneOption;
  session.makeHost = [hostSetup] { return std::make_unique<SimulatedHost>(hostSetup); };
  if (!recordPath.empty()) {
    // The replay's host implements the same methods and sends no replies of its own: the recording holds
    // every answer the game received, at the frame it arrived.
    nlohmann::json methods = hostSetup.allMethods ? nlohmann::json("all") : nlohmann::json(hostSetup.methods);
    session.record = std::make_shared<SessionRecorder>(recordPath, methods.dump());
  }
  if (watch) session.watch = std::make_shared<SceneWatcher>(assets);
  int status = runWindowSession(session);
  if (session.record && status == 0)
    std::fprintf(stderr, "ricochet: recorded %d frames to %s\n", session.record->frames(), recordPath.c_str());
  return status;
}

void addPlayCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("play", "Play the game in a window (from build index 0 or --scene)");
  auto assets = std::make_shared<std::string>();
  auto scene = std::make_shared<std::string>();
  auto hostConfig = std::make_shared<std::string>();
  cmd->add_option("--scene", *scene, "Scene to start with (a name in the project's scene list)");
  cmd->add_option("--assets", *assets, "Assets folder (holds project.json)");
  auto record = std::make_shared<std::string>();
  cmd->add_option("--host-config", *hostConfig, "Simulated host activity set-up (JSON; default: every method, videos pay)");
  cmd->add_option("--record", *record, "Record the session (input, host messages, frame times) to FILE, a scenario "
                                        "that `run` and `replay` play");
  auto watch = std::make_shared<bool>(false);
  cmd->add_flag("--watch", *watch, "Reload the scene when its file, or a template or sprite it uses, changes");
  cmd->callback([&action, assets, scene, hostConfig, record, watch] {
    action = [assets, scene, hostConfig, record, watch] {
      return runPlay(*assets, *scene, *hostConfig, *record, *watch);
    };
  });
}

}  // namespace rc::app
