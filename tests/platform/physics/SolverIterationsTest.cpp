// The solver's passes per step come from the project: a long hinged chain under a heavy weight holds tighter
// with more of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/HingeJoint.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// 30 links of 0.4 hanging from a static pin, a weight of 50 at the bottom.
std::string hangingChain() {
  std::string s = R"({"objects":[{"name":"Pin","id":"l0","position":[0,10]})";
  for (int i = 1; i <= 30; ++i) {
    s += R"(,{"name":"L)" + std::to_string(i) + R"(","id":"l)" + std::to_string(i) + R"(","position":[0,)" +
         std::to_string(10 - 0.4 * i + 0.2) + R"(],"components":[{"type":"Body","mass":)" + (i == 30 ? "50" : "1") +
         R"(},{"type":"BoxCollider","size":[0.1,0.4]},{"type":"HingeJoint","autoConfigureConnectedAnchor":false,)"
         R"("anchor":[0,0.2],"connectedAnchor":[0,)" +
         (i == 1 ? "0" : "-0.2") + "]" + (i == 1 ? "" : R"(,"connectedBody":"#l)" + std::to_string(i - 1) + "\"") +
         "}]}";
  }
  return s + "]}";
}

float worstGap(TestWorld& w) {
  float worst = 0;
  for (HingeJoint* j : w->findObjectsOfType<HingeJoint>())
    worst = std::max(worst, Vec2::distance(j->anchorWorldPosition(), j->connectedAnchorWorldPosition()));
  return worst;
}

TEST(SolverIterations, TheProjectsPassesMakeALongChainHoldTighter) {
  float gap[2];
  const int passes[2][2] = {{2, 1}, {40, 20}};
  for (int k = 0; k < 2; ++k) {
    TestWorld w;
    w->project().velocityIterations = passes[k][0];
    w->project().positionIterations = passes[k][1];
    w.load(hangingChain());
    w.stepSeconds(3);
    gap[k] = worstGap(w);
  }
  EXPECT_GT(gap[0], 0.01f) << "few passes let the weight stretch the chain";
  EXPECT_GT(gap[0], 2 * gap[1]) << "2/1 passes: " << gap[0] << ", 40/20: " << gap[1];
}

}  // namespace
}  // namespace rc::test
