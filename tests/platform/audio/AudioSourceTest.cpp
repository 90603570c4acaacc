// Audio sources on the silent device: the same state machine and timing as on a real one, with the shipped
// sound files (Shoot.wav lasts 0.28 s).
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

// Runs audio sources against the silent device by stepping the world's clock, so clip lengths are
// checked without a sound card or real waiting. Each test builds a bare world, loads a small JSON
// scene, fetches its sources by name and drives them with calls or messages. The steps are mostly
// 0.2 s and then 0.15 s: the 0.28 s Shoot clip is still playing after the first and over after
// both, at 0.35 s. Any hold in between is 1 s, longer than the clip, so a source that was not
// really held would show as ended.
TestWorldOptions bare() {
  TestWorldOptions o;
  o.loadProject = false;
  o.gameTypes = false;
  return o;
}

// One source per behaviour: a short effect that ends by itself, a looping tune that ignores the
// global pause, and a plain loop. Tests find them by these object names, so renaming one here
// breaks the lookups below.
const char* kScene = R"({"objects":[
    {"name":"Sfx","components":[{"type":"AudioSource","clip":"$Shoot","volume":0.5}]},
    {"name":"Music","components":[{"type":"AudioSource","clip":"Music","loop":true,"ignoresGlobalPause":true}]},
    {"name":"Loop","components":[{"type":"AudioSource","clip":"Click","loop":true}]}]})";

// The name must be in the loaded scene and its object must carry an AudioSource, since both
// results are dereferenced unchecked. The reference is good only while that object lives: after a
// destroy or another load it must be fetched again.
AudioSource& source(TestWorld& w, const char* name) { return *w->find(name)->getComponent<AudioSource>(); }

TEST(AudioSourceTest, APlayedClipEndsAfterItsLengthUnlessItLoops) {
  TestWorld w(bare());
  w.load(kScene);
  ASSERT_NE(w->service<Audio>(), nullptr) << "the platform installs the audio service";
  EXPECT_TRUE(w->service<Audio>()->silent()) << "headless audio is the silent device";
  AudioSource& sfx = source(w, "Sfx");
  AudioSource& loop = source(w, "Loop");
  EXPECT_FALSE(sfx.isPlaying()) << "nothing plays before play()";
  sfx.play();
  loop.play();
  EXPECT_TRUE(sfx.isPlaying()) << "playing at once";
  w.stepSeconds(0.2);
  EXPECT_TRUE(sfx.isPlaying()) << "still playing inside its 0.28 s";
  w.stepSeconds(0.15);
  EXPECT_FALSE(sfx.isPlaying()) << "a clip that does not loop ends by itself";
  EXPECT_TRUE(loop.isPlaying()) << "a looping clip goes on";
  sfx.play();
  EXPECT_TRUE(sfx.isPlaying()) << "a finished source plays again";
}

// The effect plays 0.2 s, is paused for 1 s, then needs only its remaining 0.08 s, so the 0.15 s
// step ends it. Had the pause lost the place, the clip would start over and still be playing at
// that point.
TEST(AudioSourceTest, PauseHoldsThePlaceAndStopEndsIt) {
  TestWorld w(bare());
  w.load(kScene);
  AudioSource& sfx = source(w, "Sfx");
  sfx.play();
  w.stepSeconds(0.2);
  sfx.pause();
  EXPECT_FALSE(sfx.isPlaying()) << "a paused source is not playing";
  EXPECT_TRUE(sfx.isPaused());
  w.stepSeconds(1);
  sfx.unPause();
  EXPECT_TRUE(sfx.isPlaying()) << "unpaused, it goes on where it was";
  w.stepSeconds(0.15);
  EXPECT_FALSE(sfx.isPlaying()) << "and ends after the rest of its length";
  sfx.play();
  sfx.stop();
  EXPECT_FALSE(sfx.isPlaying()) << "stop ends it";
  sfx.unPause();
  EXPECT_FALSE(sfx.isPlaying()) << "unPause does not restart a stopped source";
}

// The global pause differs from a source's own pause(): a source held by it still reads as
// playing, while one paused by itself does not. It is set before any time passes, so the whole
// 0.28 s is left when it is lifted.
TEST(AudioSourceTest, GlobalPauseHoldsEverySourceButThoseThatIgnoreIt) {
  TestWorld w(bare());
  w.load(kScene);
  Audio& audio = *w->service<Audio>();
  AudioSource& sfx = source(w, "Sfx");
  AudioSource& music = source(w, "Music");
  sfx.play();
  music.play();
  audio.setPaused(true);
  w.stepSeconds(1);
  EXPECT_TRUE(sfx.isPlaying()) << "held, not ended, by the global pause";
  EXPECT_TRUE(music.isPlaying()) << "music ignores the global pause";
  audio.setPaused(false);
  w.stepSeconds(0.2);
  EXPECT_TRUE(sfx.isPlaying()) << "after the pause the effect resumes where it was";
  w.stepSeconds(0.15);
  EXPECT_FALSE(sfx.isPlaying()) << "and ends on time";
}

// The app away from the player: everything holds, what ignores the global pause too, a sound started meanwhile
// waits, and on the return each goes on where it was; a source the game had paused stays paused.
TEST(AudioSourceTest, TheAppsAbsenceHoldsEverySourceAndEachGoesOnAsItWas) {
  TestWorld w(bare());
  w.load(R"({"objects":[
      {"name":"Sfx","components":[{"type":"AudioSource","clip":"Shoot"}]},
      {"name":"Tune","components":[{"type":"AudioSource","clip":"Shoot","ignoresGlobalPause":true}]},
      {"name":"Late","components":[{"type":"AudioSource","clip":"Shoot"}]},
      {"name":"Held","components":[{"type":"AudioSource","clip":"Shoot"}]}]})");
  Audio& audio = *w->service<Audio>();
  AudioSource &sfx = source(w, "Sfx"), &tune = source(w, "Tune"), &late = source(w, "Late"), &held = source(w, "Held");
  sfx.play();
  tune.play();
  held.play();
  held.pause();
  // Sfx and Tune use up 0.2 s here and have 0.08 s left; Held was paused before the step and Late
  // has not started.
  w.stepSeconds(0.2);
  audio.setSuspended(true);
  late.play();
  held.unPause();  // the game asks while away: it is playing again, but nothing sounds until the return
  w.stepSeconds(1);
  for (AudioSource* s : {&sfx, &tune, &late, &held}) EXPECT_TRUE(s->isPlaying()) << s->name() << " is held, not ended";
  // Pausing again while still suspended must win over the unPause above, so that the return does
  // not set this source going.
  held.pause();
  audio.setSuspended(false);
  // Enough for the 0.08 s left of Sfx and Tune, but it takes Late only to 0.15 s of its 0.28 s;
  // the next 0.2 s step finishes that one.
  w.stepSeconds(0.15);
  EXPECT_FALSE(sfx.isPlaying()) << "the effect went on where it was and ended";
  EXPECT_FALSE(tune.isPlaying()) << "so did the one that ignores the global pause";
  EXPECT_TRUE(late.isPlaying()) << "the sound started while away begins at the return";
  EXPECT_TRUE(held.isPaused()) << "the one the game paused stays paused";
  w.stepSeconds(0.2);
  EXPECT_FALSE(late.isPlaying()) << "and lasts its length from there";
}

TEST(AudioSourceTest, DisablingTheObjectStopsItAndBadClipsAreLoggedNotPlayed) {
  TestWorld w(bare());
  w.load(R"({"objects":[
      {"name":"Sfx","components":[{"type":"AudioSource","clip":"Shoot","loop":true,"playOnAwake":true}]},
      {"name":"Missing","components":[{"type":"AudioSource","clip":"NoSuchSound"}]},
      {"name":"Empty","components":[{"type":"AudioSource"}]}]})");
  AudioSource& sfx = source(w, "Sfx");
  EXPECT_TRUE(sfx.isPlaying()) << "playOnAwake starts it when the object becomes active";
  w->find("Sfx")->setActive(false);
  EXPECT_FALSE(sfx.isPlaying()) << "a deactivated source stops";

  AudioSource& missing = source(w, "Missing");
  missing.play();
  // The second call is what tests the logging: the count below must stay at 1 although play() was
  // asked for twice.
  missing.play();
  EXPECT_FALSE(missing.isPlaying()) << "a missing file plays nothing";
  EXPECT_EQ(w.log().count("NoSuchSound"), 1) << "and is logged once, by name";
  source(w, "Empty").play();
  EXPECT_FALSE(source(w, "Empty").isPlaying()) << "a source without a clip plays nothing";
  EXPECT_THROW(w.load(R"({"objects":[{"name":"X","components":[{"type":"AudioSource","clip":"../secret"}]}]})"),
               LoadError)
      << "a clip name that leaves the sound folder is refused at load";
}

TEST(AudioSourceTest, SourcesThatGoAwayWhilePlayingLeaveTheOthersInStep) {
  // The frame keeps only the sources that hold a voice in step: one removed while it plays (destroyed, or
  // freed with its scene) must leave that list, and the rest must still end on time.
  TestWorld w(bare());
  w.load(kScene);
  AudioSource& sfx = source(w, "Sfx");
  source(w, "Music").play();
  source(w, "Loop").play();
  sfx.play();
  // Loop was started between Music and Sfx, so this takes a source out from among others that are
  // still playing.
  w->destroy(*w->find("Loop"));
  w.stepSeconds(0.2);
  EXPECT_EQ(w->find("Loop"), nullptr) << "destroyed while it played";
  EXPECT_TRUE(sfx.isPlaying()) << "the others play on";
  w.stepSeconds(0.15);
  EXPECT_FALSE(sfx.isPlaying()) << "and the short clip still ends by itself";
  EXPECT_TRUE(source(w, "Music").isPlaying());

  // Started again so that the scene below is replaced while this source is playing; the reference
  // must not be used after that load.
  sfx.play();
  w.load(kScene);  // frees the playing sources with their scene
  AudioSource& next = source(w, "Sfx");
  next.play();
  w.stepSeconds(0.2);
  EXPECT_TRUE(next.isPlaying());
  w.stepSeconds(0.15);
  EXPECT_FALSE(next.isPlaying()) << "the new scene's source is kept in step as before";
}

TEST(AudioSourceTest, MessagesByNameDriveTheSource) {
  TestWorld w(bare());
  w.load(kScene);
  // The result is checked as well as the effect, so a message that reaches nothing fails here and
  // not only in the state below.
  EXPECT_EQ(w->sendMessage("Sfx", "Play"), 1) << "Play is callable by name";
  EXPECT_TRUE(source(w, "Sfx").isPlaying());
  w->sendMessage("Sfx", "Stop");
  EXPECT_FALSE(source(w, "Sfx").isPlaying()) << "Stop by name";
}

}  // namespace
}  // namespace rc::test
