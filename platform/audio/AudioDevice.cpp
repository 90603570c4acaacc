#include "platform/audio/AudioDevice.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/core/FileRead.h"

namespace rc {

namespace {
uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
unsigned le16(const unsigned char* p) { return static_cast<unsigned>(p[0] | p[1] << 8); }

// What a file that is not a WAV file seems to be, by its first bytes, for the refusal.
std::string kindOf(const std::vector<unsigned char>& b) {
  auto starts = [&](const char* magic) {
    return b.size() >= std::strlen(magic) && std::memcmp(b.data(), magic, std::strlen(magic)) == 0;
  };
  if (starts("OggS")) return "an Ogg file";
  if (starts("fLaC")) return "a FLAC file";
  if (starts("MThd")) return "a MIDI file";
  if (starts("ID3") || (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) return "an MP3 file";
  if (starts("RIFF") && b.size() >= 12 && std::memcmp(b.data() + 8, "RMID", 4) == 0) return "a MIDI file";
  if (starts("FORM")) return "an AIFF file";
  return "not a WAV file";
}

// The WAV format tags, for the refusal of the ones the game does not play.
std::string formatName(unsigned tag) {
  switch (tag) {
    case 2: return "MS ADPCM";
    case 3: return "IEEE float";
    case 6: return "A-law";
    case 7: return "mu-law";
    case 0x11: return "IMA ADPCM";
    case 0x55: return "MP3";
    case 0xFFFE: return "extensible";
    default: return "format " + std::to_string(tag);
  }
}

// The 'fmt ' chunk of a WAV file, checked: "" when it is plain PCM the game plays, else why not.
std::string checkFormat(const unsigned char* fmt, uint64_t dataBytes, double* length) {
  const unsigned tag = le16(fmt), channels = le16(fmt + 2), blockAlign = le16(fmt + 12), bits = le16(fmt + 14);
  const uint32_t rate = le32(fmt + 4);
  if (tag != 1) return "its samples are " + formatName(tag) + ", not plain PCM (the only WAV encoding the game plays)";
  if ((bits != 8 && bits != 16) || channels < 1 || channels > 2 || blockAlign != channels * bits / 8)
    return "its PCM layout (" + std::to_string(channels) + " channels of " + std::to_string(bits) +
           " bits) is not 8- or 16-bit mono or stereo";
  if (rate < AudioDevice::kMinSampleRate || rate > AudioDevice::kMaxSampleRate)
    return "its sample rate of " + std::to_string(rate) + " Hz is outside " +
           std::to_string(AudioDevice::kMinSampleRate) + "–" + std::to_string(AudioDevice::kMaxSampleRate) + " Hz";
  // The player converts every sound to the device's rate and format up front: the length caps what that costs.
  const uint64_t seconds = dataBytes / blockAlign / rate;
  if (length) *length = static_cast<double>(dataBytes / blockAlign) / rate;
  if (seconds > AudioDevice::kMaxSeconds)
    return "it would play for about " + std::to_string(seconds) + " s; the limit is " +
           std::to_string(AudioDevice::kMaxSeconds) + " s";
  return {};
}
}  // namespace

std::string AudioDevice::checkFile(const std::string& path, double* seconds) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "is a directory, not a sound file";
  std::string file;
  try {
    file = readRegularFile(path, kMaxFileBytes);
  } catch (const FileReadError& e) {
    return e.reason();
  }
  const std::vector<unsigned char> bytes(file.begin(), file.end());
  const uintmax_t size = bytes.size();
  // The sound library picks its decoder from the contents, whatever the name, and several of them decode a
  // small file into gigabytes: only the format the game ships reaches it.
  if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return "is " + kindOf(bytes) + ", not a PCM WAV file (the only sound format the game plays)";
  // Every chunk of a WAV file must lie inside the file: the decoder allocates a chunk's declared length up front.
  const unsigned char* fmt = nullptr;
  for (uint64_t at = 12; at + 8 <= size;) {
    const uint64_t length = le32(bytes.data() + at + 4);
    if (at + 8 + length > size) {
      char id[5] = {};
      for (int i = 0; i < 4; ++i) {
        const unsigned char c = bytes[static_cast<size_t>(at) + static_cast<size_t>(i)];
        id[i] = c >= 32 && c < 127 ? static_cast<char>(c) : '?';
      }
      return "its '" + std::string(id) + "' chunk declares " + std::to_string(length) +
             " bytes, beyond the end of the " + std::to_string(size) + "-byte file";
    }
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && length >= 16) fmt = bytes.data() + at + 8;
    if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      if (!fmt) return "its 'data' chunk comes before any 'fmt ' chunk";
      return checkFormat(fmt, length, seconds);
    }
    at += 8 + length + (length & 1);
  }
  return "it has no 'data' chunk";
}

}  // namespace rc
