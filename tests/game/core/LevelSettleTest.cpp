// The settle rule on a sliding rod: a rod eases toward its marker by setting its position, so its body shows no
// speed, yet what rests on it is still on its way (the clay ball of Level20, the lift of Level22).
#include <gtest/gtest.h>

#include "game/core/LevelSettle.h"
#include "game/objects/RodMovementScript.h"
#include "tests/game/objects/ObjectsFixture.h"

namespace objects_test {
namespace {

class LevelSettleRod : public ObjectsTest {};

TEST_F(LevelSettleRod, ALevelIsNotAtRestWhileARodSlidesTowardItsMarker) {
  level(R"({"name":"Start","id":"a","position":[0,0,0]},{"name":"End","id":"b","position":[3,0,0]},
           {"name":"Rod","position":[0,0,0],"components":[{"type":"Body","bodyType":"kinematic"},
            {"type":"BoxCollider","size":[2,0.3]},{"type":"RodMovementScript","startObj":"#a","endObj":"#b"}]})",
        0);
  w.step(2);
  EXPECT_TRUE(LevelSettle::atRest(w.engine())) << "a rod on its rest marker";
  auto& rod = comp<RodMovementScript>("Rod");
  rod.endPosCheck = true;  // what a shot does
  w.step();
  EXPECT_FALSE(LevelSettle::atRest(w.engine())) << "sliding: three units to go";
  EXPECT_NEAR(rod.remaining(), 3, 0.1f);
  w.stepSeconds(2);
  EXPECT_FALSE(LevelSettle::atRest(w.engine())) << "still " << rod.remaining() << " units to go";
  w.stepSeconds(3);
  EXPECT_LT(rod.remaining(), LevelSettle::kRestSpeed);
  EXPECT_TRUE(LevelSettle::atRest(w.engine())) << "close enough to count as arrived";
}

}  // namespace
}  // namespace objects_test
