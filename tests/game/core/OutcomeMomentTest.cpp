// The moment a level is decided, through the real in-game UI: the win's flash, burst and sound come while the
// completion panel waits its usual second; the loss's vignette and sound come with the loss panel; only the
// first outcome has a moment, whatever is raised after it.
#include <gtest/gtest.h>

#include "game/core/Jov_GameEvents.h"
#include "game/core/OutcomeMoment.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "tests/game/core/LevelUiFixture.h"

namespace rc::test {
namespace {

// Watches the short effect that marks an outcome, from the frame that raises it to its last frame,
// next to the panel it accompanies. The outcome comes either from the state of the level or from
// emitting the game events directly, which lets a test raise a second, contradicting outcome. The
// effect is found by object name and followed through its opacity and its playing state, while the
// drawn component is compared with it. Loops that wait on playing() depend on game time moving
// forward.
class Moment : public LevelUiFixture {
public:
  // Null covers both a missing object and one without the component, so the same call serves to
  // prove that an outcome had no moment.
  OutcomeMoment* moment(const char* name) {
    SceneObject* o = e().find(name);
    return o ? o->getComponent<OutcomeMoment>() : nullptr;
  }
  double sinceLoad() { return e().clock().timeSinceLevelLoad(); }
};

TEST_F(Moment, AWinFlashesBurstsAndSoundsWhileThePanelStillComesOneSecondAfterTheWin) {
  wonLevel();
  step();  // won on this first frame
  OutcomeMoment* win = moment("WinMoment");
  ASSERT_NE(win, nullptr) << "the win's moment starts with the win";
  EXPECT_EQ(win->kind(), OutcomeMoment::Kind::Won);
  EXPECT_FALSE(win->celebrated()) << "the last kill's own flash reads first";
  EXPECT_EQ(countNamed("WinBurst"), 0);
  // The delay is counted from the frame of the win. The extra 0.02 s is a little more than one
  // frame at 60 a second, so the burst's frame has been stepped when the loop ends.
  const double wonAt = sinceLoad();
  while (sinceLoad() < wonAt + OutcomeMoment::kWinDelay + 0.02) step();
  EXPECT_TRUE(win->celebrated());
  EXPECT_EQ(countNamed("WinBurst"), 1) << "one celebratory burst";
  const AudioSource* sound = win->getComponent<AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->clip.name(), "Win");
  EXPECT_FLOAT_EQ(sound->volume, 0.8f) << "at the volume the sound mix assumes";
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_GT(win->coverAlpha(), 0.3f) << "the screen flashes";
  const SpriteRenderer* cover = win->getComponent<SpriteRenderer>();
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->sprite.name(), "ScreenFlash");
  const Vec2 view = Camera::main(e())->viewSize();
  EXPECT_GE(cover->size.x, view.x) << "over the whole view";
  EXPECT_GE(cover->size.y, view.y);
  // The opacity is sampled once per frame and may stay equal between two samples, but a rise at
  // any step fails.
  float last = win->coverAlpha();
  while (win->playing()) {
    step();
    EXPECT_LE(win->coverAlpha(), last) << "the flash only fades";
    last = win->coverAlpha();
  }
  EXPECT_EQ(win->coverAlpha(), 0);
  EXPECT_FALSE(cover->enabled()) << "nothing of it is drawn once it is over";
  // The same 0.95 s bound is used for the panel below, so the flash must have ended before the
  // earliest moment the panel is allowed.
  EXPECT_LT(sinceLoad(), 0.95) << "over before the panel comes";

  // The panel keeps its timing: not before 1 s of game time, shown after it.
  while (sinceLoad() < 0.95) step();
  EXPECT_FALSE(shown("LevelCompletePanel"));
  while (sinceLoad() < 1.05) step();
  EXPECT_TRUE(shown("LevelCompletePanel"));

  // A loss raised after the win has no moment and no panel.
  Jov_GameEvents::OnGameOver.emit(nullptr, nullptr);
  step(30);
  EXPECT_EQ(moment("LossMoment"), nullptr) << "the loss's moment never shows on a win";
  EXPECT_FALSE(shown("GameOverPanel"));
  EXPECT_EQ(countNamed("WinMoment"), 1) << "one moment however often the win is raised";
}

TEST_F(Moment, ALossFlaresARedVignetteWithTheLossPanelAndALaterWinChangesNothing) {
  lostLevel();
  step();
  OutcomeMoment* loss = moment("LossMoment");
  ASSERT_NE(loss, nullptr) << "the loss's moment starts with the loss";
  EXPECT_TRUE(shown("GameOverPanel")) << "the loss panel still comes at once, the same frame";
  const SceneObject* vignetteObject = e().find("Vignette");
  ASSERT_NE(vignetteObject, nullptr) << "the loss panel's vignette is shown with it";
  const Image* vignette = vignetteObject->getComponent<Image>();
  EXPECT_EQ(vignette->sprite, "$Vignette");
  EXPECT_FALSE(vignette->raycastTarget) << "it never takes a press meant for the panel";
  // The win draws through a SpriteRenderer on its own object; the loss drives the Image inside the
  // panel instead.
  EXPECT_EQ(loss->getComponent<SpriteRenderer>(), nullptr) << "drawn on the panel, not in the world";
  EXPECT_EQ(loss->getComponent<AudioSource>()->clip.name(), "Lose");
  EXPECT_TRUE(loss->getComponent<AudioSource>()->isPlaying());
  float peak = 0;
  while (loss->playing()) {
    step();
    // The opacity rises before it settles, so the highest sample is kept. The exact comparison
    // below needs a stepped frame to land on the top of the flare.
    peak = std::max(peak, loss->coverAlpha());
    EXPECT_FLOAT_EQ(vignette->color.a, loss->coverAlpha()) << "the image shows the moment's opacity";
  }
  EXPECT_FLOAT_EQ(peak, OutcomeMoment::kLossAlpha) << "it flares";
  // Unlike the win's flash, which ends at exactly 0, this one ends at a resting opacity and stays
  // visible.
  EXPECT_FLOAT_EQ(loss->coverAlpha(), OutcomeMoment::kLossRest) << "and keeps a faint edge behind the panel";

  Jov_GameEvents::OnGameComplete.emit(nullptr, nullptr);
  // 90 frames are 1.5 s, past the second a completion panel would wait, so its absence is not
  // merely a matter of time.
  step(90);
  EXPECT_EQ(moment("WinMoment"), nullptr) << "a late win has no moment";
  EXPECT_EQ(countNamed("WinBurst"), 0);
  EXPECT_FALSE(shown("LevelCompletePanel"));
}

TEST_F(Moment, TheMomentsSoundFollowsTheSoundSetting) {
  // A stored 1 means the sound is off. Both values are tried on a freshly built level, so mute has
  // to follow the setting and cannot be a constant.
  for (const int music : {0, 1}) {
    SCOPED_TRACE(music);
    playingLevel();
    step();
    // Changed after the level has started and before the loss is raised, so the moment has to
    // respect the current value and not one read at level start.
    e().service<SettingsStore>()->setInt("music", music);
    // The level still has an enemy and its shots, so this event is the sole cause of the loss.
    Jov_GameEvents::OnGameOver.emit(nullptr, nullptr);
    step();
    OutcomeMoment* loss = moment("LossMoment");
    ASSERT_NE(loss, nullptr);
    EXPECT_EQ(loss->getComponent<AudioSource>()->mute, music == 1) << "silent when the sound is off";
  }
}

}  // namespace
}  // namespace rc::test
