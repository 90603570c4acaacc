#pragma once
// GameManager: the level's record, one per level scene, found by type by everyone who needs it. Its fields
// are the interface: the other components of the level read and change them directly.
//
// It runs before every other component of its scene (execution order). When it wakes it replaces any in-game
// UI and sound holder of the loaded scenes with fresh copies of its templates, moves itself to the origin and
// takes currentShot from the level data by the active scene's build index. On its first frame it tints the
// "Archer" objects and counts the active objects tagged "Enemy". It does nothing after that.
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

class Jov_LevelData;

class GameManager : public rc::Component {
public:
  rc::Template SoundTemplate;     // sound holder (carries SoundController), copied when the manager wakes
  bool ShootLaser = false;        // fire request: set on a release (Jov_HUD), cleared by the gun when it fires
  rc::Template InGameUITemplate;  // in-game UI (carries Jov_InGameUI), copied when the manager wakes
  int StickManCount = 0;          // enemies alive: counted on the first frame, lowered by the killers
  int currentShot = 0;            // shots left: from the level data, lowered when a projectile is destroyed
  rc::Vec3 CursorPos{0, 0, 0};    // aim point, world units (written by Jov_HUD, read by the gun)
  rc::Asset<Jov_LevelData> levelData;
  rc::Color enemycolor;               // tint of every "Archer" object, given on the first frame
  rc::Template bullet;                // the projectile ("Laser" in its name)
  rc::Template BoxDestroyEffecrt;     // copied where a projectile removes a "Box"
  rc::Template BloodEffect;           // copied where a ragdoll stickman dies
  rc::Ref<GameManager> gameOverbool;  // set only by a level author: while set, the per-frame check never wins
  rc::Ref<GameManager> gameWinBool;   // set only by a level author: while set, the per-frame check never loses
  int shotBudget = 0;                 // the level's budget as read from the level data (currentShot's start)
  std::string levelName;              // the level's title from the level data ("" when it has none)
  std::string levelHint;              // the level's one line on its new idea ("" when it has none)
  int par = 0;                        // the fewest shots that win, from the level data (0: unknown)
  int shotsFired = 0;                 // shots the gun has fired in this level
  std::string lossReason;             // why the level was lost, shown on the loss panel; set by the raisers
                                      // of OnGameOver just before they raise it (the first reason stays)

  // Texts of the loss reasons.
  static constexpr const char* kLossGunHit = "子弹打回了枪";
  static constexpr const char* kLossEnemyAtGun = "敌人碰到了枪";
  static constexpr const char* kLossNoShots = "敌人还活着，子弹用完了";
  static constexpr const char* kLossFriendReached = "敌人碰到了朋友";

  // Records why the level is lost, unless a reason is already recorded.
  void noteLoss(const char* reason);

  // Runs before every other component of the scene.
  static constexpr int kExecutionOrder = -100;

  void awake() override;
  void start() override;
};
