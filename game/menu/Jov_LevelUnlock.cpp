#include "game/menu/Jov_LevelUnlock.h"

#include "game/menu/Jov_ButtonScript.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "publisher/ads/QuonADManager.h"

void Jov_LevelUnlock::start() {
  if (auto* button = getComponent<rc::Button>()) button->onClick.connect(this, [this] { OnClick(); });
  if (!PreviousLevel) return;
  rc::SettingsStore* store = engine().service<rc::SettingsStore>();
  bool completed = store && store->getInt(PreviousLevel->name()) == 1;
  if (auto* script = getComponent<Jov_ButtonScript>()) script->setEnabled(completed);
  if (levelLock) levelLock->setActive(!completed);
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
  if (auto* script = getComponent<Jov_ButtonScript>()) script->setEnabled(true);
  if (levelLock) levelLock->setActive(false);
}
