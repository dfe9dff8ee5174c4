// What the window reports each frame: keys by name, pointer, touches, wheel, gamepad.
// Where the window reports no touches (GLFW), the mouse stands in for one. The engine
// core reads it once a frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>

namespace halvaro::render {

struct GamepadInput {
  bool connected = false;
  std::string name;
  // Left x, left y, right x, right y (-1..1, y +1 up), left and right trigger (0..1).
  std::array<float, 6> axes{};
  // A, B, X, Y, left bumper, right bumper, back, start, guide, left thumb, right thumb,
  // d-pad up, right, down, left (GLFW's standard layout).
  std::array<bool, 15> buttons{};
};

struct WindowInput {
  // Held keys by the names scene files use: "A".."Z", "Alpha0".."Alpha9", "F1".."F12",
  // "Keypad0".."Keypad9", "UpArrow", "Space", "Return", "Escape", "LeftShift", ...
  std::vector<std::string> keysHeld;
  std::array<bool, 3> mouseButtons{};  // left, right, middle
  // Left-button presses so far. Each press is a new finger, so a release and a press
  // between two frames (a quick tap on a slow frame) still read as two touches.
  uint32_t mousePresses = 0;
  glm::vec2 pointer{0, 0};             // framebuffer pixels from the top-left
  bool pointerInside = false;
  glm::vec2 scroll{0, 0};              // wheel steps since the last poll; y > 0 away from the user
  std::vector<uint32_t> typed;         // characters typed since the last poll (Unicode)
  struct TouchPoint {
    int id;
    glm::vec2 position;                // framebuffer pixels from the top-left
  };
  std::vector<TouchPoint> touches;     // fingers down (the browser's; GLFW reports none)
  GamepadInput gamepad;
  glm::ivec2 framebufferSize{0, 0};    // pixels
  glm::ivec2 windowSize{0, 0};         // screen coordinates (smaller on high-DPI screens)

  bool held(const std::string& key) const {
    for (const std::string& k : keysHeld)
      if (k == key) return true;
    return false;
  }
};

}  // namespace halvaro::render
