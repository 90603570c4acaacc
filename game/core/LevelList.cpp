/*
 * Derives level order, numbers and star ratings, walking the scene list afresh on each call.
 */
#include "game/core/LevelList.h"

#include <algorithm>

std::vector<std::string> LevelList::scenes(rc::Engine& engine) {
  std::vector<std::string> out;
  for (int i = 0;; ++i) {
    const rc::SceneEntry* e = engine.project().scene(i);
    if (!e) break;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (e->name.rfind("Level", 0) == 0) out.push_back(e->name);
  }
  return out;
}

int LevelList::numberOf(rc::Engine& engine, const std::string& scene) {
  const auto all = scenes(engine);
  auto it = std::find(all.begin(), all.end(), scene);
  return it == all.end() ? 0 : static_cast<int>(it - all.begin()) + 1;
}

std::string LevelList::label(int number, const std::string& name) {
  std::string out = "第" + std::to_string(number) + "关";
  if (!name.empty()) out += "\n" + name;
  return out;
}

int LevelList::starsFor(int shotsUsed, int budget, int par) {
  // A budget of 4 without a par gives par 3: three shots earn 3 stars, four earn 2.
  if (par <= 0) par = std::max(1, budget - 1);
  if (shotsUsed <= par) return 3;
  return shotsUsed == par + 1 ? 2 : 1;
}
