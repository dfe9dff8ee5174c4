// Keyboard, pointer, touch and gamepad state, captured once a frame. Held, pressed
// this frame and released this frame are edges of that one capture.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
#include "engine/base/Math.h"

namespace halvaro {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // pixels from the bottom-left corner of the screen
  Vec2 deltaPosition{0, 0};  // pixels moved since the last frame
  float deltaTime = 0;       // seconds since the last frame
  TouchPhase phase = TouchPhase::Began;
  bool takenByUi = false;    // the HUD (or the GUI) handles this finger: the camera rigs leave it be
};

// The pointer axes, with their scales from the input settings (data/bindings.json).
bool isPointerAxis(std::string_view name);

// Gamepad in the standard layout (as GLFW's gamepad mapping gives it).
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton {
  A, B, X, Y, LeftBumper, RightBumper, Back, Start, Guide, LeftThumb, RightThumb,
  DpadUp, DpadRight, DpadDown, DpadLeft, Count
};
struct GamepadState {
  bool connected = false;
  std::array<float, static_cast<int>(GamepadAxis::Count)> axes{};  // -1..1; LeftY is +1 up
  std::array<bool, static_cast<int>(GamepadButton::Count)> buttons{};
};
bool gamepadAxisFromName(std::string_view name, GamepadAxis* out);
bool gamepadButtonFromName(std::string_view name, GamepadButton* out);
const char* gamepadAxisName(GamepadAxis axis);
const char* gamepadButtonName(GamepadButton button);

// What a window (or a script) reports before the frame starts.
struct RawInput {
  std::array<bool, kKeyCount> keys{};  // keys and pointer buttons ("Mouse0".."Mouse2") held
  Vec2 pointer{0, 0};                  // pixels from the bottom-left corner
  float scroll = 0;                    // wheel steps since the last frame
  struct Finger {
    int id;
    Vec2 position;
  };
  std::vector<Finger> fingers;         // touches currently down
  GamepadState gamepad;
  Vec2 screenSize{1280, 720};          // framebuffer pixels
};

class Input {
 public:
  RawInput& raw() { return raw_; }
  const RawInput& raw() const { return raw_; }

  // Turns the raw state into this frame's state and edges; realDt in seconds.
  void capture(float realDt);

  bool key(Key k) const { return valid(k) && now_[k.code]; }
  bool keyDown(Key k) const { return valid(k) && now_[k.code] && !before_[k.code]; }
  bool keyUp(Key k) const { return valid(k) && !now_[k.code] && before_[k.code]; }

  // "Mouse X", "Mouse Y": pointer movement since the last frame (pixels x scale, y up);
  // "Mouse ScrollWheel": wheel steps x scale. Any other name reads 0.
  float axis(std::string_view name) const;
  // Axis units per pixel (or wheel step) of a pointer axis; set from the input settings.
  void setAxisScale(std::string_view name, float scale);
  float axisScale(std::string_view name) const;
  Vec2 pointerPosition() const { return raw_.pointer; }
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const GamepadState& gamepad() const { return raw_.gamepad; }
  Vec2 screenSize() const { return raw_.screenSize; }

  // Set by the HUD and the GUI when they took this frame's pointer or touches, so
  // that the camera rigs leave them alone.
  bool pointerTakenByUi = false;
  // Marks a touch as the HUD's for this frame (see Touch::takenByUi).
  void takeTouch(int fingerId);

  // What the next capture compares with: the last capture's keys, pointer and fingers
  // (a replay starts from it).
  struct Previous {
    std::array<bool, kKeyCount> keys{};
    Vec2 pointer{0, 0};
    bool havePointer = false;
    std::vector<RawInput::Finger> fingers;
  };
  Previous previous() const { return {now_, lastPointer_, havePointer_, lastFingers_}; }
  void setPrevious(const Previous& p);

 private:
  static bool valid(Key k) { return k.code > 0 && k.code < kKeyCount; }
  RawInput raw_;
  std::array<bool, kKeyCount> now_{}, before_{};
  Vec2 lastPointer_{0, 0};
  Vec2 pointerDelta_{0, 0};
  float scroll_ = 0;
  std::array<float, 3> axisScales_{0.1f, 0.1f, 0.1f};  // Mouse X, Mouse Y, Mouse ScrollWheel
  bool havePointer_ = false;
  std::vector<Touch> touches_;
  std::vector<RawInput::Finger> lastFingers_;
};

}  // namespace halvaro
