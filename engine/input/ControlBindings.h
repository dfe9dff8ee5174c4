// Keyboard and gamepad bindings of the virtual controls, read from one data table
// (data/bindings.json, documented in docs/controls.md), so that a desktop player
// can play everything the touch controls offer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace halvaro {

struct AxisBinding {
  std::vector<Key> positive, negative;  // keys giving +1 and -1
  std::vector<GamepadAxis> gamepadAxes; // added, clamped to -1..1
  std::vector<GamepadButton> gamepadPositive, gamepadNegative;
  bool invertGamepad = false;
};

struct ButtonBinding {
  std::vector<Key> keys;
  std::vector<GamepadButton> gamepadButtons;
};

class ControlBindings {
 public:
  // Reads the table; on a bad file returns false with *error naming the file and entry.
  bool loadFile(const std::string& path, std::string* error);
  bool loadText(const std::string& text, const std::string& fileName, std::string* error);

  const AxisBinding* axis(const std::string& name) const;
  const ButtonBinding* button(const std::string& name) const;

 private:
  std::map<std::string, AxisBinding> axes_;
  std::map<std::string, ButtonBinding> buttons_;
};

}  // namespace halvaro
