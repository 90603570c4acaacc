/*
 * Plays the background music from one object that survives scene loads, and switches it through
 * the static events BGM_ON and BGM_OFF. awake connects the listeners and picks the surviving
 * instance; start then applies the stored volume and raises the event for the stored state. Each
 * switch is written to the settings store, so the choice is there at the next start.
 */
#include "publisher/panels/Quon_BgmManager.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/SettingsStore.h"

rc::Ref<Quon_BgmManager> Quon_BgmManager::instance;
BGM_Event Quon_BgmManager::BGM_ON;
BGM_Event Quon_BgmManager::BGM_OFF;

// Without a running engine or a settings store the fallback is the answer, so callers need no
// check.
int Quon_BgmManager::stored(const char* key, int fallback) {
  rc::Engine* engine = rc::Engine::current();
  rc::SettingsStore* store = engine ? engine->service<rc::SettingsStore>() : nullptr;
  return store ? store->getInt(key, fallback) : fallback;
}

void Quon_BgmManager::setStored(const char* key, int value) {
  rc::Engine* engine = rc::Engine::current();
  if (rc::SettingsStore* store = engine ? engine->service<rc::SettingsStore>() : nullptr) store->setInt(key, value);
}

void Quon_BgmManager::reset() {
  placement().setLocalPosition({0, 0, 0});
  placement().setLocalScale({1, 1, 1});
  placement().setLocalRotation(rc::Quat{});
  if (object().name() != kObjectName) object().setName(kObjectName);
  rc::AudioSource* source = getComponent<rc::AudioSource>();
  if (!source) source = &object().addComponent<rc::AudioSource>();
  _aud = source;
  source->loop = true;
  source->ignoresGlobalPause = true;
}

void Quon_BgmManager::awake() {
  _aud = getComponent<rc::AudioSource>();
  BGM_ON.connect(this, [this] { BGM_Play(); });
  BGM_OFF.connect(this, [this] { BGM_Stop(); });
  if (!instance) {
    instance = this;
    engine().keepAcrossLoads(object());
  } else {
    engine().destroy(object());
  }
}

// The volume is stored as 0 to 10: 6 becomes 0.6 on the source, and a stored 14 is clamped to 10
// and becomes 1.0.
void Quon_BgmManager::start() {
  if (instance.get() != this) return;  // a duplicate on its way out
  if (!_aud) rc::Log::error(name() + ": Quon_BgmManager has no AudioSource on its object; the music stays silent");
  if (_aud && _backGroundMusic) _aud->clip = _backGroundMusic;
  // The stored volume from the first note on, not only once a settings panel has been opened.
  if (_aud) _aud->volume = static_cast<float>(std::clamp(stored(BGM_VOLUME_TYPE, 6), 0, 10)) / 10.0f;
  // Raised as an event rather than called directly, so that other listeners hear the starting
  // state too.
  if (stored(BGM_TYPE, 1) == 1) BGM_ON.emit();
  else BGM_OFF.emit();
}

// The events are static and outlive this object; a listener left behind would call into a
// destroyed one.
void Quon_BgmManager::onDestroy() {
  BGM_ON.disconnect(this);
  BGM_OFF.disconnect(this);
}

void Quon_BgmManager::BGM_Play() {
  rc::Log::info("BGM 开启");
  // Stored before the source is checked, so the choice is kept even when there is nothing to play.
  setStored(BGM_TYPE, 1);
  if (!_aud) return;
  // Raised again while playing (the panel's toggle), the track goes on rather than starting over.
  if (_aud->isPaused()) _aud->unPause();
  else if (!_aud->isPlaying()) _aud->play();
}

void Quon_BgmManager::BGM_Stop() {
  rc::Log::info("BGM 关闭");
  setStored(BGM_TYPE, 0);
  // Paused rather than stopped, so that BGM_Play can go on from the same place.
  if (_aud) _aud->pause();
}

RC_REGISTRATION(Quon_BgmManager) {
  types.component<Quon_BgmManager>("Quon_BgmManager")
      .field("_aud", &Quon_BgmManager::_aud, "found on the same object")
      .field("_backGroundMusic", &Quon_BgmManager::_backGroundMusic, "put into _aud at start when set");
}
