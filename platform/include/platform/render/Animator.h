#pragma once
// Animator: named bool parameters, and clips that a parameter's value may pick. A clip is a sprite sequence
// shown on the target sprite renderer at `frameRate` frames per second, looping or holding its last frame.
// Each frame the first clip whose condition holds (parameter == value; an empty parameter always holds) plays;
// when the playing clip changes, the new one starts from its first frame. With no clip matching, the target is
// left alone.
//
// Parameters may be set before they are declared (setBool creates them); reading an unknown one gives false.
// The graphics service advances animators each frame by the game's frame time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Sprite.h"

namespace rc {

class SpriteRenderer;

struct AnimatorParameter {
  std::string name;
  bool value = false;
  bool operator==(const AnimatorParameter&) const = default;
};

struct AnimatorClip {
  std::string name;
  std::string parameter;  // empty: always holds (a default clip, put it last)
  bool value = true;      // the parameter's value that selects this clip
  std::vector<Sprite> frames;
  bool loop = true;
  bool operator==(const AnimatorClip&) const = default;
};

template <>
struct FieldTraits<AnimatorParameter> {
  static FieldCodec make();
};
template <>
struct FieldTraits<AnimatorClip> {
  static FieldCodec make();
};

class Animator : public Component {
public:
  Ref<SpriteRenderer> target;  // empty: the sprite renderer on the same object
  float frameRate = 8;         // frames per second
  float speed = 1;             // multiplies the frame time
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorClip> clips;

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // The clip playing now (null: none) and its frame index.
  const AnimatorClip* currentClip() const;
  int currentFrame() const { return frame_; }

  void advance(float dt);  // the graphics service's hook
  void start() override;

private:
  SpriteRenderer* resolveTarget();
  int clipIndex_ = -1;
  int frame_ = 0;
  float clock_ = 0;
};

}  // namespace rc
