#pragma once
// A level built from CoreFixture's pieces with the real in-game UI, in one of three states at its first frame:
// won (no enemy), lost (an enemy and no shot) or still open; and whether a named object is shown.
#include <string>

#include "tests/game/core/CoreFixture.h"

namespace rc::test {

class LevelUiFixture : public CoreFixture {
public:
  void wonLevel() {
    scene(std::string(kCamera) + "," + manager() + "," + gun());
    start();
  }
  void lostLevel() {
    shots(0);
    scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy());
    start();
  }
  void playingLevel() {
    scene(std::string(kCamera) + "," + manager() + "," + gun() + "," + enemy());
    start();
  }
  bool shown(const char* name) {
    SceneObject* o = e().findIncludingInactive(name);
    return o && o->activeInHierarchy();
  }
};

}  // namespace rc::test
