// Keys and gamepad buttons that press an on-screen button: the section "uiButtons" of
// the bindings, by the button's object path. A press taps the button at its centre,
// down in this frame and up in the next, through the HUD's hit test as a finger would,
// so a key presses only what a finger could press now (shown, on screen, uncovered and
// not greyed out); a press the screen does not offer is dropped.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/ButtonAim.h"

namespace halvaro {

class Engine;
class Object;
class Scene;
struct ButtonBinding;

class ButtonKeys {
 public:
  static constexpr int kFirstFinger = 200000;  // finger ids of these taps, clear of real and scripted ones

  // At the start of a frame, before a replay takes its input: the last frame's taps lift.
  void lift(Engine& engine);
  // Right before the input capture: this frame's presses put their fingers down, and the
  // virtual controls learn which bound buttons are shown (for the key-clash check).
  void press(Engine& engine);
  // The engine's scene was replaced: what was found in the old one is let go.
  void forgetScene() { scene_ = nullptr; }

 private:
  struct Bound {
    const ButtonBinding* binding;
    const std::string* path;
    int finger;
  };
  void findBound(Engine& engine);

  std::vector<int> down_;  // finger ids put down in the last frame
  // The bound buttons found in the scene, kept while its structure stays, and where to
  // press them this frame.
  const Scene* scene_ = nullptr;
  uint64_t structure_ = 0;
  std::vector<Bound> bound_;
  std::vector<const Object*> buttons_;
  std::vector<ButtonAim> aims_;
  std::vector<bool> shown_;  // which of them the scene's controls were last told are shown
  std::array<bool, static_cast<int>(GamepadButton::Count)> padBefore_{};
};

}  // namespace halvaro
