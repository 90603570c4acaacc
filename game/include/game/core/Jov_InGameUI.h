#pragma once
// Jov_InGameUI: the in-game UI's controller, on the root of the UI copy that GameManager makes. It shows the
// shot counter, listens to Jov_GameEvents (connected while enabled) and switches between the HUD, the loss
// panel (at once) and the completion panel (1 s of game time after a win), and offers the operations that
// leave the level. The first outcome also starts its OutcomeMoment (the win's flash and burst, the loss's
// vignette, with their sounds); the panels' timing does not depend on it.
//
// Buttons: each Button under the UI whose object is named after an operation — "Restart", "NextLevel",
// "HomeButton", "Levels", "SoundOn", "SoundOff", "HintButton" for BuyHint, and "FireButton" for Shoot — is
// bound to that operation when the UI wakes. The operations may also be called by name (sendMessage).
//
// Hints: the settings store counts the level's losses under "<level>.losses" (a restart keeps them); from the
// second loss on, the loss panel shows HintButton when the hints asset (kHintsAsset) holds a hint for the level
// and none was bought.
// A bought hint ("<level>.hint" := 1, paid by a rewarded video) restarts the level and, on this and every later
// start of it, shows the first shot of its win as a HintGhost.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <vector>

namespace rc {
class Button;
class Image;
class Text;
}  // namespace rc
class GameManager;
class LevelHints;

class Jov_InGameUI : public rc::Component {
public:
  rc::Ref<GameManager> gameManager;         // found by type when the UI starts
  rc::Ref<rc::SceneObject> HudUI;           // shown while the level is played
  rc::Ref<rc::SceneObject> GameOverUi;      // the loss panel (carries Jov_GameOver), hidden in the template
  rc::Ref<rc::SceneObject> GameCompleteUI;  // the completion panel (carries Jov_LevelComplete)
  rc::Ref<rc::Text> LaserCountText;         // shows currentShot
  rc::Ref<rc::Text> LossReasonText;         // on the loss panel: why the level was lost (GameManager::lossReason)
  rc::Ref<rc::Image> SoundIcon;             // the sound toggle's icon: "$IconSoundOn" / "$IconSoundOff"
  rc::Ref<rc::SceneObject> EndingUI;        // shown by NextLevel after the last level, instead of the grid
  rc::Ref<rc::Text> TitleText;              // the HUD's "第N关 名字"
  rc::Ref<rc::Text> IdeaText;               // the HUD's line on the level's new idea (GameManager::levelHint)
  rc::Ref<rc::Image> LossVignette;          // on the loss panel: the loss moment's red edge (OutcomeMoment)
  rc::Ref<rc::SceneObject> HintButton;      // on the loss panel: "提示", hidden until it is offered

  static constexpr int kLossesBeforeHint = 2;          // losses of a level before its hint is offered
  static constexpr const char* kHintsAsset = "Hints";  // assets/resources/Hints.json; missing or bad: no hints

  static constexpr double kCompleteDelay = 1;               // seconds of game time from a win to the panel
  static constexpr const char* kLastLevelCaption = "结局";  // "NextLevel"'s caption on the last level

  // --- buttons ---
  void Shoot();    // fire request (GameManager::ShootLaser)
  void Restart();  // time scale 1, the active scene again by name
  // The next build index; time scale unchanged. After the last level (no level scene follows): EndingUI, or as
  // Levels() without one; there the button's "Caption" child reads kLastLevelCaption.
  void NextLevel();
  void HomeButton();  // time scale 1, "MainMenu"
  void Levels();      // "menuStatus" := 1, build index 0; time scale unchanged
  void SoundOn();     // "music" := 0
  void SoundOff();    // "music" := 1
  // The completion panel's one sound button: flips "music", mutes or unmutes the level's sound effects
  // (SoundController's sources) and shows the state on SoundIcon. The stored value is applied at start.
  void SoundToggle();
  // The loss panel's "提示": asks for the rewarded video; its reward buys the hint and restarts the level.
  void BuyHint();

  // --- Jov_GameEvents listeners (repeat-safe; the first outcome raised holds) ---
  void OnGameComplete(const void* sender, const void* args);  // starts one more ShowLevelComplete
  void OnGameOver(const void* sender, const void* args);      // loss panel on, HUD off
  rc::Routine ShowLevelComplete();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;
  void update() override;

  void onDestroy() override;

private:
  enum class Outcome { Open, Won, Lost };
  Outcome outcome_ = Outcome::Open;
  rc::Color counterColor_;         // the counter's authored colour, restored between pulses
  bool counterColorKept_ = false;  // the first outcome raised; the other is ignored from then on
  void bindButtons();
  bool lastLevel();
  void nameTheWayOn();
  void applySound();
  // The app left mid-level (a call, the home button, a minimised window): the publisher's pause panel holds
  // the level until the player is back and presses "继续游戏". A level already decided needs no holding.
  void onAppLeft();
  void countLoss();
  void showHintGhost();
  const struct LevelHint* hint();            // the active level's, or null
  std::shared_ptr<const LevelHints> hints_;  // loaded when first needed; null when there are none
  bool hintsTried_ = false;
  std::vector<rc::Ref<rc::Button>> bound_;  // buttons whose clicks we listen to
};
