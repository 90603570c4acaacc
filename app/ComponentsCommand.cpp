// `ricochet components [--out FILE | --check FILE]`: the catalogue of registered types for level authors
// (app/ComponentCatalogue.h) on standard output, written to a file, or compared with one (the suite checks
// docs/components.md this way).
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/ComponentCatalogue.h"
#include "app/ErrorOutput.h"
#include "app/ProgramSetup.h"
#include "app/Subcommand.h"
#include "platform/core/FileRead.h"
#include "platform/core/FileWrite.h"

namespace rc::app {

namespace {

int runComponents(const std::string& out, const std::string& check) {
  const std::string catalogue = componentCatalogue();
  if (!check.empty()) {
    // Missing or unreadable counts as not the catalogue: the message below says how to make it.
    Result<std::string> held = tryLoad([&] { return readRegularFile(check, 16u << 20); });
    if (held && *held == catalogue) return 0;
    printError("ricochet components", Error(check +
                                            " is not the catalogue of the registered types; write it again "
                                            "with `ricochet components --out " +
                                            check + "`"));
    return kExitFailure;
  }
  // The program's one writer: a file is replaced whole or left as it was; standard output is checked too.
  if (Result<void> written = writeOutput(out, catalogue); !written) {
    printError("ricochet components", written.error());
    return kExitFailure;
  }
  return 0;
}

}  // namespace

void addComponentsCommand(CLI::App& program, Action& action) {
  auto* cmd = program.add_subcommand(
      "components",
      "Describe every component and asset type a level file may use: its fields (kind of value, "
      "default, what it does) and messages, as Markdown (docs/components.md)");
  auto out = std::make_shared<std::string>();
  auto check = std::make_shared<std::string>();
  auto* outOption =
      cmd->add_option("--out", *out, "write the catalogue to FILE instead of standard output")->type_name("FILE");
  cmd->add_option("--check", *check, "exit 1 unless FILE holds exactly the catalogue")
      ->type_name("FILE")
      ->excludes(outOption);
  cmd->callback([&action, out, check] { action = [out, check] { return runComponents(*out, *check); }; });
}

}  // namespace rc::app
