// scripts/check-layers: a small tree with one forbidden include per rule fails and names each file, line and
// rule; the same tree without them, and the project's own tree, pass. (What the compiler refuses itself — a
// library or another layer's header by its plain name in game/ or publisher/ — is tests/layers/probe_layers.py's.)
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ChildProcess.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// Result of one run of the script: the exit as ChildProcess::describe words it, such as "exit 0",
// and the text the child printed, which the tests search for reports.
struct CheckRun {
  std::string status;
  std::string output;
};

// Always runs the project's own script and passes the tree to check as its argument, so a planted
// tree needs no copy of the script. The captured output goes under scratch, which both callers
// keep apart from the tree being checked.
CheckRun checkLayers(const fs::path& root, const fs::path& scratch) {
  ChildProcess child({"/bin/bash", TestWorld::sourceDir() + "/scripts/check-layers", root.string()}, {},
                     (scratch / "check-layers.out").string());
  // Waits before the output is read, so the text belongs to a finished run; the wait is given 60
  // seconds.
  auto status = child.wait(std::chrono::seconds(60));
  return {ChildProcess::describe(status), child.output()};
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // script runs.
  std::ofstream(file) << text;
}

TEST(LayerCheck, APlantedIncludeAcrossALayerFailsWithItsFileLineAndRule) {
  TestWorld w(TestWorldOptions::bare());
  const fs::path root = w.tempDir() / "tree";
  // What every violating file is included as, so that a relative include reaches a real file.
  write(root / "game/core/Thing.h", "#pragma once\n");
  write(root / "publisher/ads/Ad.h", "#pragma once\n");
  write(root / "game/objects/Prop.h", "#pragma once\n");
  // Target of the public-header cases: from game/include/game/core, "../objects/Prop.h" resolves
  // to this file, not to game/objects/Prop.h.
  write(root / "game/include/game/objects/Prop.h", "#pragma once\n");
  write(root / "app/include/app/Tool.h", "#pragma once\n");
  write(root / "game/menu/Menu.h", "#pragma once\n");
  write(root / "platform/core/EngineAccess.h", "#pragma once\n");
  // Allowed includes live in files named Clean, a name no planted case uses, so the last check can
  // search the output for that word alone.
  write(root / "platform/core/Clean.cpp", "#include \"platform/core/EngineAccess.h\"\n#include <box2d/box2d.h>\n");
  write(root / "game/core/Clean.cpp", "#include \"publisher/ads/Ad.h\"\n#include \"platform/core/Clean.h\"\n");
  write(root / "game/objects/Clean.cpp", "#include \"game/core/Thing.h\"\n");
  write(root / "game/include/game/objects/Clean.h",
        "#include \"../core/Thing.h\"\n#include \"platform/core/Clean.h\"\n");
  write(root / "tests/game/Clean.cpp", "#include \"game/objects/Prop.h\"\n#include \"app/Tool.h\"\n");
  // Runs before anything is planted, so the later "exit 1" can only come from the planted files.
  ASSERT_EQ(checkLayers(root, w.tempDir()).status, "exit 0") << "allowed includes pass";

  struct Case {
    std::string file;
    std::string include;
    // Start of the expected message, matched directly after the file and line number.
    std::string rule;
  };
  const std::vector<Case> cases = {
      {"platform/core/E.cpp", "#include \"game/core/Thing.h\"", "platform/ must not include"},
      {"platform/core/F.cpp", "#  include \"../../game/core/Thing.h\"", "platform/ must not include"},
      {"platform/ui/G.cpp", "#include \"../../publisher/ads/Ad.h\"", "platform/ must not include"},
      {"platform/ui/H.cpp", "#include \"game/include/game/objects/Prop.h\"", "platform/ must not include"},
      {"publisher/ads/I.cpp", "#include \"../../game/core/Thing.h\"", "publisher/ must not include"},
      {"game/core/K.cpp", "#include \"../../platform/core/EngineAccess.h\"", "the engine's private headers"},
      {"game/objects/P.cpp", "#include \"../../app/include/app/Tool.h\"", "game/ must not include app/"},
      {"tests/platform/Q.cpp", "#include \"platform/core/EngineAccess.h\"", "the engine's private headers"},
      {"game/core/L.cpp", "#include \"game/objects/Prop.h\"", "game/core/ must not include"},
      {"game/core/M.h", "#include \"../menu/Menu.h\"", "game/core/ must not include"},
      {"game/include/game/core/R.h", "#include \"../objects/Prop.h\"", "game/core/ must not include"},
      {"game/objects/N.cpp", "#include \"game/menu/Menu.h\"", "game/objects/ and game/menu/ must not"},
      {"game/menu/O.cpp", "#include \"game/objects/Prop.h\"", "game/objects/ and game/menu/ must not"},
  };
  for (const Case& c : cases) write(root / c.file, "// planted\n" + c.include + "\n");
  const CheckRun run = checkLayers(root, w.tempDir());
  EXPECT_EQ(run.status, "exit 1");
  // One violation could be enough for the failing status, so each planted file is looked up
  // separately; a rule that stopped firing shows under its own file name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_NE(run.output.find(c.file + ":2: " + c.rule), std::string::npos) << run.output;
  }
  EXPECT_EQ(run.output.find("Clean"), std::string::npos) << "allowed includes stay quiet: " << run.output;
}

TEST(LayerCheck, TheProjectTreePasses) {
  TestWorld w(TestWorldOptions::bare());
  const CheckRun run = checkLayers(TestWorld::sourceDir(), w.tempDir());
  EXPECT_EQ(run.status, "exit 0") << run.output;
}

}  // namespace
}  // namespace rc::test
