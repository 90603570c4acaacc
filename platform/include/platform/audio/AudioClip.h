#pragma once
// AudioClip: a handle to a sound file of assets/sounds/ by name ("$Shoot" or "Shoot" → Shoot.wav). An empty
// handle plays nothing. Plain value; the audio service loads and caches.
#include <string>
#include <string_view>

#include "platform/core/TypeRegistry.h"

namespace rc {

class AudioClip {
public:
  AudioClip() = default;
  explicit AudioClip(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const AudioClip&) const = default;

  // Whether a name may be turned into a path inside the sound folder (no "..", no absolute path).
  static bool validName(std::string_view name);

private:
  std::string name_;
};

template <>
struct FieldTraits<AudioClip> {
  static FieldCodec make();
};

}  // namespace rc
