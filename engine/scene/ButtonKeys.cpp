#include "engine/scene/ButtonKeys.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/scene/Engine.h"

namespace halvaro {

void ButtonKeys::lift(Engine& engine) {
  auto& fingers = engine.input().raw().fingers;
  for (int id : std::exchange(down_, {}))
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [id](auto& f) { return f.id == id; }), fingers.end());
}

void ButtonKeys::press(Engine& engine) {
  Input& input = engine.input();
  RawInput& raw = input.raw();
  const GamepadState& pad = raw.gamepad;
  std::vector<std::string> shown;
  int id = kFirstFinger;
  for (const auto& [path, binding] : engine.bindings().uiButtons()) {
    ++id;
    Object* object = engine.scene() ? engine.scene()->find(path) : nullptr;
    if (!object) continue;  // not in this scene
    Vec2 at;
    std::string why;
    const bool pressable = engine.aimAtButton(*object, &at, &why);
    if (pressable) shown.push_back(path);
    // Pressed since the last capture: held now and not then.
    bool pressed = std::any_of(binding.keys.begin(), binding.keys.end(),
                               [&](Key k) { return k.code > 0 && raw.keys[k.code] && !input.key(k); });
    for (GamepadButton g : binding.gamepadButtons)
      pressed = pressed || (pad.connected && pad.buttons[static_cast<int>(g)] && !padBefore_[static_cast<int>(g)]);
    if (!pressed || !pressable) continue;
    raw.fingers.push_back({id, at});
    down_.push_back(id);
  }
  for (size_t i = 0; i < padBefore_.size(); ++i) padBefore_[i] = pad.connected && pad.buttons[i];
  if (engine.scene()) engine.scene()->controls().setShownUiButtons(std::move(shown));
}

}  // namespace halvaro
