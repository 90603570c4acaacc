#pragma once
// Quon_BgmManager: the one looping background track of the whole game, on "Quon_BGM Manager" beside its audio
// source. BGM_ON plays it and stores "BGM_TYPE" 1, BGM_OFF pauses it and stores 0; at start the stored choice
// (default 1: on) is raised again, so the music follows the player's choice across restarts. The volume
// ("BGM_VOLUME_TYPE", 0 to 10, default 6) is set from the music settings panel (Quon_MusicSetting) and also
// applied at start, so a stored volume holds from the first note.
//
// A singleton: the first manager created is `instance` and survives scene loads; a later one destroys its own
// object (its subscriptions go with it). Every manager listens to both events until it is destroyed. Without a
// settings store (a bare engine) nothing is stored and the defaults hold. Main thread only.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Signal.h"

namespace rc {
class AudioSource;
}

using BGM_Event = rc::Signal<>;

class Quon_BgmManager : public rc::Component {
public:
  static constexpr const char* kObjectName = "Quon_BGM Manager";

  rc::Ref<rc::AudioSource> _aud;   // found on the same object
  rc::AudioClip _backGroundMusic;  // put into _aud at start when set

  static rc::Ref<Quon_BgmManager> instance;
  static constexpr const char* BGM_TYPE = "BGM_TYPE";
  static constexpr const char* BGM_VOLUME_TYPE = "BGM_VOLUME_TYPE";
  static BGM_Event BGM_ON;
  static BGM_Event BGM_OFF;

  // Editor set-up: placement zeroed, the object named, an audio source that loops and ignores the global pause.
  void reset() override;
  void awake() override;
  void start() override;
  void onDestroy() override;

  // Logs "BGM 开启", stores 1 under BGM_TYPE and plays (or resumes) the track.
  void BGM_Play();
  // Logs "BGM 关闭", stores 0 under BGM_TYPE and pauses the track.
  void BGM_Stop();

  // The stored settings (defaults when absent or when there is no store); `setStored` does nothing without one.
  static int stored(const char* key, int fallback);
  static void setStored(const char* key, int value);
};
