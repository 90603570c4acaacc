/*
 * Runs the in-game UI from the level's start to its outcome. Buttons are wired by object name when
 * it wakes, the two end events and the app's suspension are heard while it is enabled, and start
 * fills in the texts, the sound state and a bought hint. The first end event settles outcome_,
 * which decides the panel that is shown and makes later events harmless. Sound, losses and bought
 * hints live in the settings store, because the UI itself is copied anew for each level.
 */
#include "game/core/Jov_InGameUI.h"

#include <cmath>
#include <string>
#include <string_view>

#include "game/core/GameManager.h"
#include "game/core/HintGhost.h"
#include "game/core/Jov_GameEvents.h"
#include "game/core/Jov_GameOver.h"
#include "game/core/Jov_LevelComplete.h"
#include "game/core/LevelHints.h"
#include "game/core/LevelList.h"
#include "game/core/OutcomeMoment.h"
#include "game/core/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Result.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "publisher/ads/QuonADManager.h"
#include "publisher/panels/Quon_PausePanelManager.h"

namespace {

// Without a store the value is dropped with an error in the log, and play goes on.
void store(rc::Engine& e, std::string_view key, int value) {
  if (rc::SettingsStore* s = e.service<rc::SettingsStore>()) s->setInt(key, value);
  else rc::Log::error("Jov_InGameUI: no settings store; \"" + std::string(key) + "\" is not stored");
}

// Ties a button's object name to the operation it runs. A button whose name is not in the table
// gets no handler here, so renaming one in the template means changing its entry as well.
struct Binding {
  std::string_view objectName;
  void (Jov_InGameUI::*operation)();
};
constexpr Binding kBindings[] = {
    {"FireButton", &Jov_InGameUI::Shoot},    {"Restart", &Jov_InGameUI::Restart},
    {"NextLevel", &Jov_InGameUI::NextLevel}, {"HomeButton", &Jov_InGameUI::HomeButton},
    {"Levels", &Jov_InGameUI::Levels},       {"SoundOn", &Jov_InGameUI::SoundOn},
    {"SoundOff", &Jov_InGameUI::SoundOff},   {"SoundToggle", &Jov_InGameUI::SoundToggle},
    {"HintButton", &Jov_InGameUI::BuyHint},
};

// Without a store a key reads as 0, which the callers take as no losses so far and no hint bought.
int stored(rc::Engine& e, std::string_view key) {
  const rc::SettingsStore* s = e.service<rc::SettingsStore>();
  return s ? s->getInt(key) : 0;
}

}  // namespace

void Jov_InGameUI::awake() {
  show(HudUI, true);
  show(GameCompleteUI, false);
  bindButtons();
}

void Jov_InGameUI::bindButtons() {
  for (rc::Button* button : object().getComponentsInChildren<rc::Button>(true)) {
    for (const Binding& b : kBindings) {
      if (button->object().name() != b.objectName) continue;
      auto operation = b.operation;
      // The handler captures this, so it must not outlive the UI. bound_ remembers which buttons
      // to disconnect in onDestroy, and nameTheWayOn later searches the same list.
      button->onClick.connect(this, [this, operation] { (this->*operation)(); });
      bound_.emplace_back(button);
    }
  }
}

void Jov_InGameUI::onDestroy() {
  for (auto& b : bound_)
    if (rc::Button* button = b.get()) button->onClick.disconnect(this);
  bound_.clear();
}

void Jov_InGameUI::onEnable() {
  // The events are static and outlast the level. Each connection made here needs its disconnect in
  // onDisable, or a later level would call into a UI that no longer exists.
  Jov_GameEvents::OnGameComplete.connect(this, [this](const void* s, const void* a) { OnGameComplete(s, a); });
  Jov_GameEvents::OnGameOver.connect(this, [this](const void* s, const void* a) { OnGameOver(s, a); });
  engine().lifecycle().suspended.connect(this, [this] { onAppLeft(); });
}

void Jov_InGameUI::onDisable() {
  Jov_GameEvents::OnGameComplete.disconnect(this);
  Jov_GameEvents::OnGameOver.disconnect(this);
  engine().lifecycle().suspended.disconnect(this);
}

void Jov_InGameUI::onAppLeft() {
  // Once the level is won or lost, leaving the app must not put the pause panel over the result.
  if (outcome_ != Outcome::Open) return;
  if (Quon_PausePanelManager* panels = Quon_PausePanelManager::instance.get()) panels->Pause();
}

void Jov_InGameUI::start() {
  gameManager = engine().findObjectOfType<GameManager>();
  GameManager* gm = gameManager.get();
  if (rc::Text* title = TitleText.get()) {
    const int number = LevelList::numberOf(engine(), engine().activeSceneName());
    std::string name = gm ? gm->levelName : std::string();
    // Number 7 with the name "Bridge" gives "第7关  Bridge", and an empty name drops the spaces too.
    // A scene without a level number shows its name alone.
    title->setText(number > 0 ? "第" + std::to_string(number) + "关" + (name.empty() ? "" : "  " + name) : name);
  }
  if (rc::Text* idea = IdeaText.get()) idea->setText(gm ? gm->levelHint : std::string());
  nameTheWayOn();
  // Sound is applied in start rather than awake because GameManager replaces the sound holder
  // while it wakes.
  applySound();
  showHintGhost();
}

// Loaded when first needed (a bought hint, or a second loss): a level played without either never reads it.
const LevelHint* Jov_InGameUI::hint() {
  if (!hints_ && !hintsTried_) {
    // Set before the load, so a failed load is logged once and not tried again on each call.
    hintsTried_ = true;
    auto loaded = rc::tryLoad([this] { return engine().loadAsset<LevelHints>(kHintsAsset); });
    if (loaded) hints_ = std::move(*loaded);
    else rc::Log::error("Jov_InGameUI: no hints: " + loaded.error().text());
  }
  // Null means that the hints did not load or that this level has none. The entry belongs to
  // hints_, so it is usable only while that is held.
  return hints_ ? hints_->find(engine().activeSceneName()) : nullptr;
}

void Jov_InGameUI::showHintGhost() {
  // The key carries the scene name, so a hint bought for "Level7" is stored as "Level7.hint" and
  // shows in that level alone.
  if (stored(engine(), engine().activeSceneName() + ".hint") != 1) return;
  const LevelHint* hint = this->hint();
  if (!hint) return;
  engine().createObject(HintGhost::kObjectName).addComponent<HintGhost>().aim = hint->aim;
}

// Runs once per lost attempt. The count is stored, so it survives the restart between attempts:
// with a threshold of 2, the first loss stores 1 and hides the button, and the second stores 2 and
// offers the hint if there is one to buy.
void Jov_InGameUI::countLoss() {
  const std::string level = engine().activeSceneName();
  const int losses = stored(engine(), level + ".losses") + 1;
  store(engine(), level + ".losses", losses);
  // hint() comes last because it may load the asset; the cheaper tests spare that for early losses
  // and for hints already bought.
  const bool offer = losses >= kLossesBeforeHint && stored(engine(), level + ".hint") != 1 && hint();
  show(HintButton, offer);
}

void Jov_InGameUI::BuyHint() {
  rc::Ref<Jov_InGameUI> self(this);
  // The level may be left before the host pays out: the reward then finds nothing to restart.
  QuonADManager::ShowVideo = [self] {
    if (!self) return;
    // Must be stored before Restart, since the reloaded level reads this key in showHintGhost.
    store(self->engine(), self->engine().activeSceneName() + ".hint", 1);
    self->Restart();
  };
}

void Jov_InGameUI::applySound() {
  rc::SettingsStore* store = engine().service<rc::SettingsStore>();
  // The stored value is inverted from what the key suggests: 1 means sound off, and anything else,
  // or no store, means on.
  const bool off = store && store->getInt("music") == 1;
  if (SoundController* sc = engine().findObjectOfType<SoundController>()) {
    for (const auto* source : {&sc->StickmanhitSound, &sc->ShootSound, &sc->ExplosionSound, &sc->MetalhitSound,
                               &sc->GroundHit, &sc->WoodBrokeSound})
      if (rc::AudioSource* s = source->get()) s->mute = off;
  }
  if (rc::Image* icon = SoundIcon.get()) icon->sprite = off ? "$IconSoundOff" : "$IconSoundOn";
}

void Jov_InGameUI::SoundToggle() {
  rc::SettingsStore* settings = engine().service<rc::SettingsStore>();
  // Only the stored value flips here, and applySound then reads it back. Without a store nothing
  // is kept, so the sound stays on.
  store(engine(), "music", settings && settings->getInt("music") == 1 ? 0 : 1);
  applySound();
}

void Jov_InGameUI::update() {
  GameManager* gm = gameManager.get();
  rc::Text* counter = LaserCountText.get();
  if (gm && counter) {
    counter->setText(std::to_string(gm->currentShot));
    // The last shot draws the eye: the counter pulses between white and a warning red.
    if (!counterColorKept_) {
      // Taken once, before the first tint; read on a later frame, it could pick up the warning red
      // as the normal colour.
      counterColor_ = counter->color;
      counterColorKept_ = true;
    }
    // Real time keeps the pulse going while game time is frozen. Each 0.8 s cycle starts with 0.4
    // s of red: at 2.6 s the remainder is 0.2 and the counter is red, at 2.1 s it is 0.5 and the
    // kept colour returns.
    const bool warn = gm->currentShot == 1 && std::fmod(engine().clock().realTime(), 0.8) < 0.4;
    counter->color = warn ? rc::Color{1.0f, 0.35f, 0.3f, 1} : counterColor_;
  }
}

void Jov_InGameUI::Shoot() {
  // Looks the manager up itself, so it doesn't depend on start having filled gameManager.
  if (GameManager* gm = engine().findObjectOfType<GameManager>()) gm->ShootLaser = true;
}

void Jov_InGameUI::Restart() {
  // The level may be left from a pause with the time scale at 0; resetting it keeps the reloaded
  // level from starting frozen.
  engine().clock().setTimeScale(1);
  engine().loadScene(engine().activeSceneName());
}

// Judged by the scene list: true when no scene follows, or when the next one's name lacks "Level".
// If "Level12" follows, this is not the last level; if "Credits" follows, it is.
bool Jov_InGameUI::lastLevel() {
  const rc::SceneEntry* next = engine().project().scene(engine().activeSceneIndex() + 1);
  return !next || next->name.find("Level") == std::string::npos;
}

void Jov_InGameUI::NextLevel() {
  // After the last level no level follows in the scene list: the ending, when the UI has one, else back to the
  // level grid as the level-list button goes, rather than into whatever scene comes next.
  if (!lastLevel()) {
    engine().loadScene(engine().activeSceneIndex() + 1);
    return;
  }
  if (rc::SceneObject* ending = EndingUI.get()) {
    // The ending takes the completion panel's place. ShowLevelComplete checks for an active ending
    // after its delay, so the panel doesn't come back over it.
    show(GameCompleteUI, false);
    ending->setActive(true);
    return;
  }
  Levels();
}

void Jov_InGameUI::nameTheWayOn() {
  // On the last level the completion panel's "next level" leads to the ending: its caption says so.
  if (!lastLevel()) return;
  // Relies on bound_, so bindButtons must have run; that happens in awake, before start calls
  // this.
  for (const auto& b : bound_) {
    rc::Button* button = b.get();
    if (!button || button->object().name() != "NextLevel") continue;
    if (rc::SceneObject* caption = button->object().findChild("Caption"))
      if (auto* text = caption->getComponent<rc::Text>()) text->setText(kLastLevelCaption);
  }
}

void Jov_InGameUI::HomeButton() {
  engine().clock().setTimeScale(1);
  engine().loadScene("MainMenu");
}

void Jov_InGameUI::Levels() {
  // Written before the load, so that scene 0 finds the value when it starts.
  store(engine(), "menuStatus", 1);
  engine().loadScene(0);
}

void Jov_InGameUI::SoundOn() {
  store(engine(), "music", 0);
  applySound();
}
void Jov_InGameUI::SoundOff() {
  store(engine(), "music", 1);
  applySound();
}

// The first outcome raised is the level's: a win is never followed by the loss panel (a walker that reaches
// its friend during the completion delay) and a loss is never overturned by a late kill. The win is raised
// again on every frame after it; the panel is on its way from the first, so later ones start nothing (a
// routine a frame would pile up for the whole delay).
void Jov_InGameUI::OnGameComplete(const void*, const void*) {
  if (outcome_ != Outcome::Open) return;
  OutcomeMoment::play(engine(), OutcomeMoment::Kind::Won);
  outcome_ = Outcome::Won;
  startRoutine(ShowLevelComplete());
}

void Jov_InGameUI::OnGameOver(const void*, const void*) {
  // A repeated loss event does get past this line, but the moment is played and the loss counted
  // only while the outcome is open. Sixty repeats therefore add one loss and merely refresh the
  // panel and its text.
  if (outcome_ == Outcome::Won) return;
  if (outcome_ == Outcome::Open) {
    OutcomeMoment::play(engine(), OutcomeMoment::Kind::Lost, LossVignette.get());
    countLoss();
  }
  outcome_ = Outcome::Lost;
  if (rc::Text* reason = LossReasonText.get()) {
    // A loss raised before start has run finds gameManager empty, hence the lookup. With no
    // manager or no reason noted, the panel falls back to the out-of-shots text.
    GameManager* gm = gameManager ? gameManager.get() : engine().findObjectOfType<GameManager>();
    reason->setText(gm && !gm->lossReason.empty() ? gm->lossReason : std::string(GameManager::kLossNoShots));
  }
  show(GameOverUi, true);
  show(HudUI, false);
}

rc::Routine Jov_InGameUI::ShowLevelComplete() {
  // The HUD stays visible during the wait, and the panels change only afterwards.
  co_await rc::seconds(kCompleteDelay);
  if (EndingUI && EndingUI->activeSelf()) co_return;  // the ending has replaced the panel
  show(GameCompleteUI, true);
  show(HudUI, false);
}

RC_REGISTRATION(Jov_InGameUI) {
  // The messages expose the same nine operations that kBindings ties to buttons, so each can be
  // triggered either way; a new operation needs an entry in both.
  types.component<Jov_InGameUI>("Jov_InGameUI")
      .field("gameManager", &Jov_InGameUI::gameManager, "found by type when the UI starts")
      .field("HudUI", &Jov_InGameUI::HudUI, "shown while the level is played")
      .field("GameOverUi", &Jov_InGameUI::GameOverUi, "the loss panel (carries Jov_GameOver), hidden in the template")
      .field("LossVignette", &Jov_InGameUI::LossVignette,
             "on the loss panel: the loss moment's red edge (OutcomeMoment)")
      .field("GameCompleteUI", &Jov_InGameUI::GameCompleteUI, "the completion panel (carries Jov_LevelComplete)")
      .field("LaserCountText", &Jov_InGameUI::LaserCountText, "shows currentShot")
      .field("LossReasonText", &Jov_InGameUI::LossReasonText,
             "on the loss panel: why the level was lost (GameManager::lossReason)")
      .field("SoundIcon", &Jov_InGameUI::SoundIcon, "the sound toggle's icon: \"$IconSoundOn\" / \"$IconSoundOff\"")
      .field("EndingUI", &Jov_InGameUI::EndingUI, "shown by NextLevel after the last level, instead of the grid")
      .field("TitleText", &Jov_InGameUI::TitleText, "the HUD's \"第N关 名字\"")
      .field("IdeaText", &Jov_InGameUI::IdeaText, "the HUD's line on the level's new idea (GameManager::levelHint)")
      .field("HintButton", &Jov_InGameUI::HintButton,
             "on the loss panel: \"提示\", offered after two losses of a level that has a hint (bought by a video)")
      .message("SoundToggle", &Jov_InGameUI::SoundToggle)
      .message("Shoot", &Jov_InGameUI::Shoot)
      .message("Restart", &Jov_InGameUI::Restart)
      .message("NextLevel", &Jov_InGameUI::NextLevel)
      .message("HomeButton", &Jov_InGameUI::HomeButton)
      .message("Levels", &Jov_InGameUI::Levels)
      .message("SoundOn", &Jov_InGameUI::SoundOn)
      .message("SoundOff", &Jov_InGameUI::SoundOff)
      .message("BuyHint", &Jov_InGameUI::BuyHint);
}
