// Only the sound format the game ships reaches a decoder, told by the contents whatever the name: SDL_mixer
// picks its decoder from the bytes, and a 44-byte MIDI file, a small FLAC or an IMA-ADPCM WAV decoded whole
// grew the game by gigabytes. Each hostile file (fuzz/seeds/sound/, the fuzz target's seeds too) is refused
// by both devices with the reason; the long shipped clips stream through SDL_mixer's music stream.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerDevice.h"
#include "tests/support/TestWorld.h"

namespace rc::test {
namespace {

namespace fs = std::filesystem;

// A WAV file: RIFF header, then the given chunks (id, body) as they stand.
std::string wav(std::initializer_list<std::pair<const char*, std::string>> chunks) {
  // The form type comes first because the RIFF size counts it, but not the eight bytes before it.
  // A lone 16-byte 'fmt ' chunk gives 4 + 8 + 16 = 28; with 400 bytes of data after it the size is
  // 436 and the file 444 bytes long.
  std::string body = "WAVE";
  for (const auto& [id, bytes] : chunks) {
    // The size field holds the body's own length, low byte first: 400 is 0x190 and is written 90
    // 01 00 00.
    const auto n = static_cast<uint32_t>(bytes.size());
    // The id is appended without a check, so it must be exactly four characters, hence the
    // trailing space in "fmt ".
    body += id;
    body += std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                        static_cast<char>(n >> 24)};
    body += bytes;
    // RIFF chunks start on even offsets. The pad byte is left out of the chunk's own size but
    // counts in the outer one, which is why that is taken only after the loop.
    if (n & 1) body += '\0';
  }
  const auto n = static_cast<uint32_t>(body.size());
  return "RIFF" +
         std::string{static_cast<char>(n), static_cast<char>(n >> 8), static_cast<char>(n >> 16),
                     static_cast<char>(n >> 24)} +
         body;
}

// Builds the 16-byte body of a 'fmt ' chunk, low bytes first, and derives the two dependent
// fields: mono 16-bit at 22050 Hz gives a block of 2 bytes and 44100 bytes per second. Channels,
// block and bits are written as one byte with a zero above it, so each must stay below 256.
std::string fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  const uint32_t bytesPerSecond = rate * block;
  const unsigned char f[] = {static_cast<unsigned char>(tag),
                             static_cast<unsigned char>(tag >> 8),
                             static_cast<unsigned char>(channels),
                             0,
                             static_cast<unsigned char>(rate),
                             static_cast<unsigned char>(rate >> 8),
                             static_cast<unsigned char>(rate >> 16),
                             static_cast<unsigned char>(rate >> 24),
                             static_cast<unsigned char>(bytesPerSecond),
                             static_cast<unsigned char>(bytesPerSecond >> 8),
                             static_cast<unsigned char>(bytesPerSecond >> 16),
                             static_cast<unsigned char>(bytesPerSecond >> 24),
                             static_cast<unsigned char>(block),
                             0,
                             static_cast<unsigned char>(bits),
                             0};
  // The length is passed because the bytes contain zeros; built from the pointer alone, the string
  // would end at the first of them.
  return std::string(reinterpret_cast<const char*>(f), sizeof f);
}

// Gives each test an open mixer device and a scratch folder for the files it makes. If the mixer
// does not open, the fatal assertion in SetUp keeps the test body from running, so the tests use
// mixer_ without checking it; TearDown still runs and copes with the null pointer.
class SoundFormatTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files.
    dir_ = fs::temp_directory_path() / ("ricochet-sound-format-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Must come before makeMixer(), since SDL reads the hint when it opens the audio device.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Result<std::unique_ptr<AudioDevice>> mixer = AudioDevice::makeMixer();
    ASSERT_TRUE(mixer) << "SDL_mixer opens on the dummy driver: " << mixer.error().text();
    mixer_ = std::move(*mixer);
  }
  void TearDown() override {
    // The device goes first, while the driver hint and the files it loaded are still there.
    mixer_.reset();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "");
    fs::remove_all(dir_);
  }
  std::string put(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before its path is handed out.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  static std::string seed(const char* name) { return TestWorld::sourceDir() + "/fuzz/seeds/sound/" + name; }
  static std::string shipped(const char* name) { return TestWorld::sourceDir() + "/assets/sounds/" + name + ".wav"; }
  fs::path dir_;
  std::unique_ptr<AudioDevice> mixer_;
};

// Each file is put to checkFile() and then to load() on both devices, and all must give the same
// reason word for word. The names all end in .wav, so only the contents can tell the files apart.
TEST_F(SoundFormatTest, AnythingButPlainPcmWavIsRefusedByItsContentsOnEveryDevice) {
  struct Case {
    std::string path;
    const char* reason;
  };
  // The same body serves the refused and the accepted files, which leaves the layout or the chunk
  // order as the only difference.
  const std::string pcm(400, '\0');
  const Case cases[] = {
      {seed("midi-long-note.wav"), "is a MIDI file, not a PCM WAV file (the only sound format the game plays)"},
      {seed("flac-tone.wav"), "is a FLAC file, not a PCM WAV file (the only sound format the game plays)"},
      {seed("ima-adpcm.wav"), "its samples are IMA ADPCM, not plain PCM (the only WAV encoding the game plays)"},
      {seed("float.wav"), "its samples are IEEE float, not plain PCM (the only WAV encoding the game plays)"},
      {put("ogg.wav", "OggS" + std::string(60, '\0')),
       "is an Ogg file, not a PCM WAV file (the only sound format the game plays)"},
      {put("text.wav", "hello"), "is not a WAV file, not a PCM WAV file (the only sound format the game plays)"},
      {put("24bit.wav", wav({{"fmt ", fmt(1, 1, 22050, 24)}, {"data", pcm}})),
       "its PCM layout (1 channels of 24 bits) is not 8- or 16-bit mono or stereo"},
      {put("six.wav", wav({{"fmt ", fmt(1, 6, 22050, 16)}, {"data", pcm}})),
       "its PCM layout (6 channels of 16 bits) is not 8- or 16-bit mono or stereo"},
      {put("datafirst.wav", wav({{"data", pcm}, {"fmt ", fmt(1, 1, 22050, 16)}})),
       "its 'data' chunk comes before any 'fmt ' chunk"},
      {put("nodata.wav", wav({{"fmt ", fmt(1, 1, 22050, 16)}})), "it has no 'data' chunk"},
  };
  auto silent = AudioDevice::makeSilent();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(AudioDevice::checkFile(c.path), c.reason);
    for (AudioDevice* device : {silent.get(), mixer_.get()}) {
      Result<int> loaded = device->load(c.path);
      // Fatal, because the error may be read only from a load that failed.
      ASSERT_FALSE(loaded);
      EXPECT_EQ(loaded.error().what(), c.reason);
      EXPECT_EQ(loaded.error().file(), c.path);
    }
  }
  // A named pipe is refused, not opened (which would wait for a writer for ever).
  ASSERT_EQ(::mkfifo((dir_ / "pipe.wav").c_str(), 0600), 0);
  EXPECT_EQ(AudioDevice::checkFile((dir_ / "pipe.wav").string()), "is a named pipe, not a regular file");
  // The plain forms load on both.
  for (const std::string& path : {put("mono8.wav", wav({{"fmt ", fmt(1, 1, 8000, 8)}, {"data", pcm}})),
                                  put("stereo16.wav", wav({{"fmt ", fmt(1, 2, 44100, 16)}, {"data", pcm}}))}) {
    // Between them the two files cover 8 and 16 bits, mono and stereo, and a low and a high rate.
    for (AudioDevice* device : {silent.get(), mixer_.get()}) {
      Result<int> loaded = device->load(path);
      // The message is evaluated only when the expectation fails, so error() is not called on a
      // clip that loaded.
      EXPECT_TRUE(loaded) << loaded.error().text();
    }
  }
}

// SDL_mixer has one music stream beside its channels, so the order of starts matters: the first
// long clip takes the stream and the second has to find a channel. The Mix_ calls look at the
// library's own state to show which of the two a voice is on.
TEST_F(SoundFormatTest, LongClipsStreamAndTwoOfThemStillSoundTogether) {
  Result<int> clips[] = {mixer_->load(shipped("BGM")), mixer_->load(shipped("Music")), mixer_->load(shipped("Click"))};
  for (const Result<int>& clip : clips) ASSERT_TRUE(clip) << clip.error().text();
  const int bgm = *clips[0], music = *clips[1], click = *clips[2];
  const int bed = mixer_->play(bgm, true, 0.6f);
  ASSERT_GE(bed, 0);
  EXPECT_TRUE(Mix_PlayingMusic()) << "the 23 s bed is on the music stream";
  EXPECT_TRUE(mixer_->playing(bed));
  const int second = mixer_->play(music, true, 0.6f);
  ASSERT_GE(second, 0) << "a second bed, while the stream is taken, plays on a channel";
  EXPECT_TRUE(mixer_->playing(bed) && mixer_->playing(second));
  const int tap = mixer_->play(click, false, 1);
  EXPECT_GE(tap, 0);
  mixer_->pause(bed);
  EXPECT_TRUE(mixer_->playing(bed)) << "paused is not finished";
  EXPECT_TRUE(Mix_PausedMusic());
  mixer_->resume(bed);
  EXPECT_FALSE(Mix_PausedMusic());
  mixer_->setVolume(bed, 0.25f);
  // Passing -1 asks for the volume without changing it. A quarter of MIX_MAX_VOLUME, 128, is 32.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  mixer_->stop(bed);
  EXPECT_FALSE(mixer_->playing(bed));
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_TRUE(mixer_->playing(second)) << "stopping one bed leaves the other";
  // The stream is free again: the next start takes it, and the old voice does not come back to life.
  const int again = mixer_->play(bgm, false, 1);
  EXPECT_TRUE(Mix_PlayingMusic());
  EXPECT_TRUE(mixer_->playing(again));
  // The same clip is sounding on the same stream again, yet the first id must stay finished: an id
  // stands for one start, not for the stream.
  EXPECT_FALSE(mixer_->playing(bed));
}

}  // namespace
}  // namespace rc::test
