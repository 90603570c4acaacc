#pragma once
// OutcomeMoment: what the player sees and hears the moment a level is decided. Visual and sound only: it
// reads the camera and the "music" setting and changes nothing else.
//
//   - Won: kWinDelay after the win (so the last kill's own flash reads first), a white flash over the level
//     that fades in kWinTime, the WinBurst template (a fountain of stars and confetti) from the bottom middle
//     of the view, and the Win sound. The completion panel still comes when Jov_InGameUI shows it
//     (kCompleteDelay after the win), over the end of the burst.
//   - Lost: a red vignette around the screen's edges that flares and fades over kLossTime, with the Lose
//     sound. The loss panel still comes at once; its dimming would hide a vignette drawn in the world, so the
//     loss panel carries the vignette (an Image between its dimming and its card) and the moment drives that
//     image's opacity; without one it draws the vignette in the world as the win's flash is drawn.
//
// Jov_InGameUI starts it once per level, for the first outcome only (OutcomeMoment::play), so the other
// outcome's moment never shows. The moment lives on an object of its own at the scene's root, drawn in the
// world under the UI (kSortingOrder), sized to the main camera's view; it stays for the rest of the level
// (the sound plays from it), idle once its cover has faded. The sound is silent when "music" is 1, as the
// level's other sounds are. Main thread only; allowed inside a frame.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace rc {
class AudioSource;
class Engine;
class Image;
class SpriteRenderer;
}  // namespace rc

class OutcomeMoment : public rc::Component {
public:
  enum class Kind { Won, Lost };

  static constexpr double kWinDelay = 0.15;             // seconds of game time from the win to the flash
  static constexpr double kWinTime = 0.35;              // seconds of game time, the flash from full to nothing
  static constexpr float kWinAlpha = 0.55f;             // the flash's opacity at its start
  static constexpr double kLossRise = 0.1;              // seconds of game time to the vignette's full strength
  static constexpr double kLossTime = 0.9;              // seconds of game time, the whole vignette
  static constexpr float kLossAlpha = 1.0f;             // the vignette's opacity at its height
  static constexpr float kLossRest = 0.35f;             // ... and what it keeps behind the loss panel at the end
  static constexpr int kSortingOrder = 50;              // over everything in the level (the UI is drawn after it)
  static constexpr const char* kWinBurst = "WinBurst";  // template copied on a win
  static constexpr float kVolume = 0.8f;                // the Win and Lose clips' volume, as the sound mix assumes

  // Makes the moment's object and starts it now. `overlay`: a UI image to show the cover on instead of the
  // world (its colour's alpha is driven; the rest of it is the image's own).
  static OutcomeMoment& play(rc::Engine& engine, Kind kind, rc::Image* overlay = nullptr);

  Kind kind() const { return kind_; }
  // The cover's opacity now (the flash or the vignette); 0 once the moment is over (or the kept rest).
  float coverAlpha() const { return alpha_; }
  // Whether the cover is still changing.
  bool playing() const { return playing_; }
  // Whether the win's burst and sound have started (after kWinDelay).
  bool celebrated() const { return celebrated_; }

  void lateUpdate() override;

private:
  void fitToView();
  void celebrate();
  Kind kind_ = Kind::Won;
  double startedAt_ = 0;
  float alpha_ = 0;
  bool playing_ = false;
  bool celebrated_ = false;              // the win's burst and sound have started
  rc::SpriteRenderer* cover_ = nullptr;  // on this object; owned by it
  rc::AudioSource* sound_ = nullptr;     // on this object; owned by it
  rc::Ref<rc::Image> overlay_;           // the UI's cover, when the moment is shown there
};
