// Keyboard and gamepad bindings of the virtual controls, read from one data table
// (data/bindings.json, documented in docs/controls.md), so that a desktop player
// can play everything the touch controls offer.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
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
  static constexpr size_t kMaxFileBytes = size_t(1) << 20;
  // Reads the table; on a bad file returns false with *error naming the file and entry.
  bool loadFile(const std::string& path, std::string* error);
  bool loadText(const std::string& text, const std::string& fileName, std::string* error);

  const AxisBinding* axis(const std::string& name) const;
  const ButtonBinding* button(const std::string& name) const;
  // Section "uiButtons": keys and gamepad buttons that tap an on-screen button, by the
  // button's object path, as a finger would (see ButtonKeys).
  const std::map<std::string, ButtonBinding>& uiButtons() const { return uiButtons_; }
  // Section "pointerAxes": axis units per pixel of pointer movement ("Mouse X",
  // "Mouse Y") or per wheel step ("Mouse ScrollWheel"); 0.1 where the file is silent.
  float pointerScale(const std::string& name) const;
  static constexpr float kDefaultPointerScale = 0.1f;
  // Counts the tables read into it: a binding looked up before stays valid until it moves.
  uint64_t loads() const { return loads_; }

 private:
  bool readPointerScales(const nlohmann::json& j, const std::string& file, std::string* error);
  std::map<std::string, float> pointerScales_;
  std::map<std::string, AxisBinding> axes_;
  std::map<std::string, ButtonBinding> buttons_;
  std::map<std::string, ButtonBinding> uiButtons_;
  uint64_t loads_ = 0;
};

}  // namespace halvaro
