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
}  // namespace

std::string AudioDevice::checkFile(const std::string& path) {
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
  if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return {};  // not a WAV file: its decoder reads it as a stream
  // Every chunk of a WAV file must lie inside the file: the decoder allocates a chunk's declared length up front.
  for (uint64_t at = 12; at + 8 <= size;) {
    const uint64_t length = le32(bytes.data() + at + 4);
    if (at + 8 + length > size) {
      char id[5] = {};
      for (int i = 0; i < 4; ++i) {
        const unsigned char c = bytes[static_cast<size_t>(at) + static_cast<size_t>(i)];
        id[i] = c >= 32 && c < 127 ? static_cast<char>(c) : '?';
      }
      return "its '" + std::string(id) + "' chunk declares " + std::to_string(length) + " bytes, beyond the end of the " +
             std::to_string(size) + "-byte file";
    }
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && length >= 16) {
      // The player converts every sound to the device's rate and format up front: a rate of a few hertz, or a
      // long plain-sample file, would become gigabytes in memory.
      const unsigned char* fmt = bytes.data() + at + 8;
      const unsigned format = static_cast<unsigned>(fmt[0] | fmt[1] << 8);
      const uint32_t rate = le32(fmt + 4);
      const unsigned blockAlign = static_cast<unsigned>(fmt[12] | fmt[13] << 8);
      if (rate < kMinSampleRate || rate > kMaxSampleRate)
        return "its sample rate of " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinSampleRate) +
               "–" + std::to_string(kMaxSampleRate) + " Hz";
      if ((format == 1 || format == 3) && blockAlign > 0) {
        const uint64_t seconds = (size / blockAlign) / rate;
        if (seconds > kMaxSeconds)
          return "it would play for about " + std::to_string(seconds) + " s; the limit is " +
                 std::to_string(kMaxSeconds) + " s";
      }
    }
    at += 8 + length + (length & 1);
  }
  return {};
}

}  // namespace rc
