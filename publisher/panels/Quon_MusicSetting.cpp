/*
 * Connects a toggle and a slider to the background music. start shows the stored state on the
 * controls, then listens for changes: the toggle raises the music manager's events, while the
 * slider writes its volume straight to the store and the audio source. Without a music manager the
 * panel stays unconnected.
 */
#include "publisher/panels/Quon_MusicSetting.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "publisher/panels/Quon_BgmManager.h"

void Quon_MusicSetting::start() {
  if (!Quon_BgmManager::instance) return;
  if (!_BGMController || !_volumeSlider)
    rc::Log::error(name() + ": Quon_MusicSetting needs _BGMController and _volumeSlider; the unset ones do nothing");
  // Set before the listeners, and without notifying: opening the panel must not count as a change.
  if (_BGMController) _BGMController->setIsOnWithoutNotify(Quon_BgmManager::stored(Quon_BgmManager::BGM_TYPE, 1) == 1);
  if (_volumeSlider) {
    // The range goes first, so that a stored value up to 10 fits when it is set.
    _volumeSlider->setMaxValue(10);
    _volumeSlider->setValueWithoutNotify(
        static_cast<float>(Quon_BgmManager::stored(Quon_BgmManager::BGM_VOLUME_TYPE, 6)));
    _volumeSlider->onValueChanged.connect(this, [this](float) { BGM_Volume_Setting(); });
  }
  if (_BGMController) _BGMController->onValueChanged.connect(this, [this](bool on) { onToggle(on); });
  // The slider was set without notifying, so the label and the source are brought in line by hand.
  BGM_Volume_Setting();
}

// Store and label get the whole number, the source the exact one: 7.6 stores 7, shows 7 and plays
// at 0.76.
void Quon_MusicSetting::BGM_Volume_Setting() {
  Quon_BgmManager* manager = Quon_BgmManager::instance.get();
  if (!manager || !_volumeSlider) return;
  float value = _volumeSlider->value();
  int whole = static_cast<int>(value);
  Quon_BgmManager::setStored(Quon_BgmManager::BGM_VOLUME_TYPE, whole);
  if (_volumeValue) _volumeValue->setText("音量：" + std::to_string(whole));
  if (manager->_aud) manager->_aud->volume = value / 10.0f;
}

// The manager's listener also stores the choice, so nothing is saved here.
void Quon_MusicSetting::onToggle(bool on) {
  if (!Quon_BgmManager::instance) return;
  if (on) Quon_BgmManager::BGM_ON.emit();
  else Quon_BgmManager::BGM_OFF.emit();
}

RC_REGISTRATION(Quon_MusicSetting) {
  types.component<Quon_MusicSetting>("Quon_MusicSetting")
      .field("_BGMController", &Quon_MusicSetting::_BGMController, "the music on/off toggle")
      .field("_volumeValue", &Quon_MusicSetting::_volumeValue, "optional")
      .field("_volumeSlider", &Quon_MusicSetting::_volumeSlider, "the volume slider, 0 to 10");
}
