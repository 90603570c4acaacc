/*
 * Plays one AudioSource for clicks on the Buttons that start() finds in this object's hierarchy.
 */
#include "game/menu/ClickSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"

void ClickSound::start() {
  if (!source) source = getComponent<rc::AudioSource>();
  if (!source) {
    rc::Log::error(name() + ": ClickSound has no AudioSource; its buttons stay silent");
    return;
  }
  // The search runs once, so a button added below this object later stays silent.
  for (rc::Button* button : object().getComponentsInChildren<rc::Button>(true))
    button->onClick.connect(this, [this] { play(); });
}

void ClickSound::play() {
  rc::AudioSource* s = source.get();
  if (!s) return;
  const rc::SettingsStore* store = engine().service<rc::SettingsStore>();
  // The setting is read at each click, so a change counts from the next one. 1 mutes; without a
  // store the sound plays.
  s->mute = store && store->getInt("music") == 1;
  s->play();
}

RC_REGISTRATION(ClickSound) {
  types.component<ClickSound>("ClickSound")
      .field("source", &ClickSound::source, "empty: the AudioSource on this object");
}
