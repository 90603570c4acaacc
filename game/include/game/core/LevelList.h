#pragma once
// LevelList: the game's levels as the scene list orders them (every scene whose name starts with "Level"), and
// what players read about each: its number (its place in that order, from 1), its name and its one-line idea
// from the level data. The grid, the HUD and the completion panel all count levels this way, so levels added
// to the scene list and the level data need nothing else.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

class LevelList {
public:
  // Names of the level scenes in build order.
  static std::vector<std::string> scenes(rc::Engine& engine);
  // 1-based place of `scene` among them; 0 when it is not a level.
  static int numberOf(rc::Engine& engine, const std::string& scene);
  // The label players see: "第3关" and, when the level data names the level, its name on a second line.
  static std::string label(int number, const std::string& name);
  // Settings key of the best stars earned on a level ("Stars_" + scene name; 1..3, absent: never won).
  static std::string starsKey(const std::string& scene) { return "Stars_" + scene; }
  // Stars for a win: 3 when it took at most `par` shots, 2 with one more, 1 otherwise. A level without a par
  // in its data counts its budget less one (at least 1) as par.
  static int starsFor(int shotsUsed, int budget, int par);
};
