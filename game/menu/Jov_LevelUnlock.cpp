/*
 * Opens or locks one level button. refresh() decides from the stored result of the previous level,
 * the first-level flag or a reward, and sets the Jov_ButtonScript and the lock overlay to opposite
 * states. A click on a locked button leaves a callback in QuonADManager::ShowVideo, which opens
 * the level through OnClickCallBack() when it is run.
 */
#include "game/menu/Jov_LevelUnlock.h"

#include "game/menu/Jov_ButtonScript.h"
#include "game/menu/Jov_Levels.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "publisher/ads/QuonADManager.h"

void Jov_LevelUnlock::start() {
  if (auto* button = getComponent<rc::Button>()) button->onClick.connect(this, [this] { OnClick(); });
  refresh();
}

void Jov_LevelUnlock::refresh() {
  const std::string previous = !PreviousLevelName.empty() ? PreviousLevelName
                                                          : (PreviousLevel ? PreviousLevel->name() : "");
  if (previous.empty() && !firstLevel) return;  // keeps the state it was authored with
  rc::SettingsStore* store = engine().service<rc::SettingsStore>();
  // A level is completed when its setting holds 1. The reward is compared with the object's
  // present name, so a button renamed for another level does not inherit it.
  bool open = firstLevel || (store && store->getInt(previous) == 1) || rewardedLevel_ == object().name();
  if (auto* script = getComponent<Jov_ButtonScript>()) script->setEnabled(open);
  if (levelLock) levelLock->setActive(!open);
}

void Jov_LevelUnlock::onDestroy() {
  if (auto* button = getComponent<rc::Button>()) button->onClick.disconnect(this);
}

void Jov_LevelUnlock::OnClick() {
  if (!levelLock || !levelLock->activeInHierarchy()) return;
  rc::Ref<Jov_LevelUnlock> self(this);
  // The menu may be gone when the host pays out: the reward then finds nothing to open.
  QuonADManager::ShowVideo = [self] {
    if (self) self->OnClickCallBack();
  };
}

void Jov_LevelUnlock::OnClickCallBack() {
  // Nothing goes to the settings store here, so the reward lasts no longer than rewardedLevel_
  // does.
  rewardedLevel_ = object().name();
  if (auto* script = getComponent<Jov_ButtonScript>()) script->setEnabled(true);
  if (levelLock) levelLock->setActive(false);
}

RC_REGISTRATION(Jov_LevelUnlock) {
  types.component<Jov_LevelUnlock>("Jov_LevelUnlock")
      .field("PreviousLevel", &Jov_LevelUnlock::PreviousLevel, "set by Jov_Levels for every button but the first")
      .field("levelLock", &Jov_LevelUnlock::levelLock, "the lock overlay");
}
