#pragma once
// Sprite: a handle to an SVG sprite of assets/sprites/ by name ("$Name" or "Name" in files). An empty handle
// draws nothing. Plain value; the renderer resolves and caches the picture.
#include <string>

#include "platform/core/TypeRegistry.h"

namespace rc {

class Sprite {
public:
  Sprite() = default;
  explicit Sprite(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const Sprite&) const = default;

private:
  std::string name_;
};

template <>
struct FieldTraits<Sprite> {
  static FieldCodec make();
};

}  // namespace rc
