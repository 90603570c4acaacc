#pragma once
// Quon_MusicSetting: a music settings panel — a toggle for the music (raises BGM_ON / BGM_OFF), a slider for
// the volume 0 to 10 (stored whole under "BGM_VOLUME_TYPE", applied as slider / 10) and an optional text
// "音量：N". Without a music manager the panel stays unbound and does nothing. The widgets are authored per scene.
// Main thread only.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class Slider;
class Text;
class Toggle;
}  // namespace rc

class Quon_MusicSetting : public rc::Component {
public:
  rc::Ref<rc::Toggle> _BGMController;
  rc::Ref<rc::Text> _volumeValue;  // optional
  rc::Ref<rc::Slider> _volumeSlider;

  void start() override;
  // Stores the slider's value (truncated), shows it and sets the music's volume to value / 10.
  void BGM_Volume_Setting();

private:
  void onToggle(bool on);
};
