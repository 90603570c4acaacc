// `ricochet run --scenario FILE [--assets DIR] [--trace FILE] [--timing]`: the headless scenario runner.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/ErrorOutput.h"
#include "app/ProgramSetup.h"
#include "app/ScenarioRunner.h"
#include "app/Subcommand.h"
#include "platform/core/FileRead.h"
#include "platform/core/FileWrite.h"
#include "platform/core/TypeRegistry.h"

namespace rc::app {

// Registers options that parsing writes into shared strings and a shared RunOptions, then a
// callback that stores the work as an action instead of doing it. The action reads the scenario,
// runs it and writes out the trace, stopping at the first step that fails with a nonzero exit
// status.
void addRunCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand("run", "Play a scenario headless and write its trace (docs/scenario-runner.md)");
  auto scenario = std::make_shared<std::string>();
  auto assets = std::make_shared<std::string>();
  auto tracePath = std::make_shared<std::string>();
  cmd->add_option("--scenario", *scenario, "Scenario file (JSON)")->type_name("FILE")->required();
  cmd->add_option("--assets", *assets, kAssetsHelp)->type_name("DIR");
  auto options = std::make_shared<RunOptions>();
  cmd->add_option("--trace", *tracePath, "Write the trace here instead of standard output")->type_name("FILE");
  cmd->add_flag("--timing", options->timing, "Add each frame's wall time and a summary (p50, p95, worst) to the trace");
  cmd->callback([&action, scenario, assets, tracePath, options] {
    // The pointers are captured by value, so the stored action keeps the option values alive once
    // the callback is done.
    action = [scenario, assets, tracePath, options] {
      Result<std::string> text = tryLoad([&] { return readRegularFile(*scenario, kMaxScenarioBytes); });
      if (!text) {
        printError("ricochet run", Error(text.error()).under("cannot read the scenario"));
        return kExitFailure;
      }
      ScenarioOutcome outcome = runScenario(*text, *scenario, *assets, *options);
      // The runner's own status is passed on unchanged, and the write below is skipped, so a
      // failed run puts nothing in the --trace file.
      if (outcome.exitStatus != 0) {
        printError("ricochet run", Error(outcome.message));
        return outcome.exitStatus;
      }
      // Without --trace the path is still empty, which selects standard output.
      if (Result<void> written = writeOutput(*tracePath, outcome.trace + '\n'); !written) {
        printError("ricochet run", written.error());
        return kExitFailure;
      }
      return 0;
    };
  });
}

}  // namespace rc::app
