#include "platform/input/Input.h"

namespace rc {

void Input::pointerDown(Vec2 screen) { pending_.push_back({Kind::Down, screen, {}}); }
void Input::pointerMove(Vec2 screen) { pending_.push_back({Kind::Move, screen, {}}); }
void Input::pointerUp(Vec2 screen) { pending_.push_back({Kind::Up, screen, {}}); }
void Input::keyDown(std::string_view name) { pending_.push_back({Kind::KeyDown, {}, std::string(name)}); }
void Input::keyUp(std::string_view name) { pending_.push_back({Kind::KeyUp, {}, std::string(name)}); }

// Queues releases instead of clearing keys_, so the keys read as held until the next latch().
void Input::releaseAllKeys() {
  for (const auto& k : keys_) pending_.push_back({Kind::KeyUp, {}, k});
}

void Input::latch() {
  pressed_ = released_ = false;
  keysPressed_.clear();
  for (const auto& e : pending_) {
    switch (e.kind) {
      case Kind::Down:
        // A second "down" while held (a second finger) is not a new press of the primary pointer.
        if (!held_) pressed_ = true;
        held_ = true;
        position_ = e.position;
        break;
      case Kind::Move: position_ = e.position; break;
      case Kind::Up:
        // Down then Up in one interval sets both flags and leaves held_ false.
        if (held_) released_ = true;
        held_ = false;
        position_ = e.position;
        break;
      case Kind::KeyDown:
        // insert reports false for a key already held, so key repeat is no new press.
        if (keys_.insert(e.key).second) keysPressed_.insert(e.key);
        break;
      case Kind::KeyUp: keys_.erase(e.key); break;
    }
  }
  pending_.clear();
}

// The release of a dropped press then finds nothing held, so it releases nothing.
void Input::dropPress() { held_ = pressed_ = released_ = false; }

bool Input::keyHeld(std::string_view name) const { return keys_.find(name) != keys_.end(); }
bool Input::keyPressed(std::string_view name) const { return keysPressed_.find(name) != keysPressed_.end(); }

}  // namespace rc
