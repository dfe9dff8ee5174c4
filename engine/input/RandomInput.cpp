#include "engine/input/RandomInput.h"

#include <algorithm>

namespace halvaro {

uint64_t RandomInput::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 2685821657736338717ull;
}

double RandomInput::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

Vec2 RandomInput::anywhere(const RawInput& raw) {
  return Vec2(static_cast<float>(uniform() * raw.screenSize.x), static_cast<float>(uniform() * raw.screenSize.y));
}

void RandomInput::apply(RawInput& raw) {
  static const int kMouse0 = keyFromName("Mouse0")->code;
  static const int kNamed = static_cast<int>(allKeyNames().size());  // codes past these are no key

  // Keys: now and then one goes down or comes up; pointer buttons are clicks below.
  if (chance(0.08)) {
    int code = 1 + static_cast<int>(next() % (kNamed - 1));
    if (code < kMouse0 || code > kMouse0 + 2) raw.keys[code] = !raw.keys[code];
  }

  // Pointer: wanders, jumps, and clicks (down a few frames, then up).
  if (chance(0.05)) raw.pointer = anywhere(raw);
  raw.pointer += Vec2(static_cast<float>(uniform() * 16 - 8), static_cast<float>(uniform() * 16 - 8));
  raw.pointer = glm::clamp(raw.pointer, Vec2(0), raw.screenSize);
  bool& left = raw.keys[kMouse0];
  if (left ? chance(0.3) : chance(0.04)) left = !left;
  raw.scroll = chance(0.01) ? static_cast<float>(uniform() * 6 - 3) : 0.0f;

  // Touches: up to three fingers of its own; each lands anywhere, drags (a stick, a pad)
  // and lifts. Fingers put down by others (keys tapping on-screen buttons) are left alone.
  for (size_t i = 0; i < touches_.size();) {
    const int id = touches_[i].id;
    auto f = std::find_if(raw.fingers.begin(), raw.fingers.end(), [id](const RawInput::Finger& x) { return x.id == id; });
    if (f == raw.fingers.end() || chance(0.04)) {
      if (f != raw.fingers.end()) raw.fingers.erase(f);
      touches_.erase(touches_.begin() + static_cast<long>(i));
      continue;
    }
    f->position = glm::clamp(f->position + touches_[i].drift, Vec2(0), raw.screenSize);
    ++i;
  }
  if (touches_.size() < 3 && chance(0.05)) {
    raw.fingers.push_back({nextFinger_, anywhere(raw)});
    touches_.push_back({nextFinger_++, Vec2(static_cast<float>(uniform() * 12 - 6), static_cast<float>(uniform() * 12 - 6))});
  }

  // Gamepad: sticks and triggers wander over their range; buttons toggle now and then.
  raw.gamepad.connected = true;
  for (float& a : raw.gamepad.axes)
    a = std::clamp(a + static_cast<float>(uniform() * 0.2 - 0.1), -1.0f, 1.0f);
  if (chance(0.03)) {
    bool& b = raw.gamepad.buttons[next() % raw.gamepad.buttons.size()];
    b = !b;
  }
}

}  // namespace halvaro
