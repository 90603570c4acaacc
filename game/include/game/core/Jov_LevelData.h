#pragma once
// Jov_LevelData: the data asset that gives each level its shot budget (assets/resources/<Name>.json,
// {"type": "Jov_LevelData", "bulletsc": [{"BulletesForLevel": 3}, ...]}). Entry i belongs to the scene whose
// build index is i; entries of scenes that are not levels are present but not read.
#include <vector>

#include "game/core/Jov_LevelBullets.h"

class Jov_LevelData {
public:
  std::vector<Jov_LevelBullets> bulletsc;
};
