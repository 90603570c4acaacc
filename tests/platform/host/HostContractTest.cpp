// The host contract's two readers: the C++ table and scripts/host-contract (which makes docs/host-contract.md
// and checks the Android activity and its keep rules) must see the same methods with the same arguments.
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/host/Host.h"
#include "platform/host/HostContract.h"
#include "tests/support/TestWorld.h"

namespace rc {
namespace {

TEST(HostContract, TheScriptReadsTheSameMethodsAsTheCode) {
  std::string command = "python3 '" + test::TestWorld::sourceDir() + "/scripts/host-contract' methods";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe) << command;
  std::string fromScript;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe.get())) fromScript += buffer;
  std::string fromCode;
  for (const HostMethodSpec& m : hostContract())
    fromCode += std::string(m.name) + "\t" + std::to_string(m.arguments.size()) + "\n";
  EXPECT_EQ(fromScript, fromCode);
  EXPECT_GE(hostContract().size(), 20u) << "the game's host methods";
  for (const HostMethodSpec& m : hostContract()) {
    EXPECT_LE(m.arguments.size(), kMaxHostArgs) << m.name;
    EXPECT_EQ(m.replies(), !m.replyMethod.empty()) << m.name << ": a reply names both its object and its method";
  }
}

}  // namespace
}  // namespace rc
