// `ricochet run --scenario FILE [--assets DIR] [--trace FILE] [--timing]`: the headless scenario runner.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ProgramSetup.h"
#include "app/ScenarioRunner.h"
#include "app/Subcommand.h"

namespace rc::app {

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
    action = [scenario, assets, tracePath, options] {
      std::error_code ec;
      if (std::filesystem::is_directory(*scenario, ec)) {
        std::fprintf(stderr, "ricochet run: the scenario '%s' is a directory, not a file\n", scenario->c_str());
        return kExitFailure;
      }
      std::ifstream in(*scenario, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "ricochet run: cannot read the scenario '%s'\n", scenario->c_str());
        return kExitFailure;
      }
      std::stringstream text;
      text << in.rdbuf();
      ScenarioOutcome outcome = runScenario(text.str(), *scenario, *assets, *options);
      if (outcome.exitStatus != 0) {
        std::fprintf(stderr, "ricochet run: %s\n", outcome.message.c_str());
        return outcome.exitStatus;
      }
      if (tracePath->empty()) {
        std::fwrite(outcome.trace.data(), 1, outcome.trace.size(), stdout);
        std::fputc('\n', stdout);
      } else {
        std::ofstream out(*tracePath, std::ios::binary);
        out << outcome.trace << '\n';
        if (!out) {
          std::fprintf(stderr, "ricochet run: cannot write the trace '%s'\n", tracePath->c_str());
          return 2;
        }
      }
      return 0;
    };
  });
}

}  // namespace rc::app
