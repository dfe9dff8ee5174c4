/*
 * Turns new key and gamepad presses into fingers in the raw input, placed where the HUD says the
 * bound button can be touched. press() adds the fingers and notes their ids in down_; lift() takes
 * those ids out again. bound_, buttons_ and aims_ share one index, and findBound() rebuilds the
 * first two when the scene or its structure count changes.
 */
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

void ButtonKeys::findBound(Engine& engine) {
  Scene* scene = engine.scene();
  scene_ = scene;
  structure_ = scene ? scene->structureChanges() : 0;
  bound_.clear();
  buttons_.clear();
  shown_.clear();
  if (!scene) return;
  int id = kFirstFinger;
  for (const auto& [path, binding] : engine.bindings().uiButtons()) {
    // Counted before the lookup, so absent buttons don't shift the ids: the third binding gets
    // kFirstFinger + 3 even if the first is not found.
    ++id;
    Object* object = scene->find(path);
    if (!object) continue;  // not in this scene
    bound_.push_back({&binding, &path, id});
    buttons_.push_back(object);
  }
  shown_.assign(bound_.size() + 1, false);  // a size no answer has: the controls are told at once
}

void ButtonKeys::press(Engine& engine) {
  Input& input = engine.input();
  RawInput& raw = input.raw();
  const GamepadState& pad = raw.gamepad;
  Scene* scene = engine.scene();
  if (scene != scene_ || (scene && scene->structureChanges() != structure_)) findBound(engine);
  if (!buttons_.empty()) engine.aimAtButtons(buttons_, &aims_);
  bool sameShown = shown_.size() == bound_.size();
  for (size_t i = 0; i < bound_.size(); ++i) {
    const ButtonBinding& binding = *bound_[i].binding;
    const bool pressable = aims_[i].pressable;
    sameShown = sameShown && shown_[i] == pressable;
    // Pressed since the last capture: held now and not then.
    bool pressed = std::any_of(binding.keys.begin(), binding.keys.end(),
                               [&](Key k) { return k.code > 0 && raw.keys[k.code] && !input.key(k); });
    for (GamepadButton g : binding.gamepadButtons)
      pressed = pressed || (pad.connected && pad.buttons[static_cast<int>(g)] && !padBefore_[static_cast<int>(g)]);
    if (!pressed || !pressable) continue;
    raw.fingers.push_back({bound_[i].finger, aims_[i].at});
    down_.push_back(bound_[i].finger);
  }
  // Stored after the loop because several bindings may share a pad button. A disconnected pad
  // counts as released.
  for (size_t i = 0; i < padBefore_.size(); ++i) padBefore_[i] = pad.connected && pad.buttons[i];
  if (!scene || sameShown) return;
  // What is shown changed: the controls hear of it (for their key-clash check).
  std::vector<std::string> shown;
  // Drops the extra element left by findBound(), so the next call reports only real changes.
  shown_.resize(bound_.size());
  for (size_t i = 0; i < bound_.size(); ++i) {
    shown_[i] = aims_[i].pressable;
    if (shown_[i]) shown.push_back(*bound_[i].path);
  }
  scene->controls().setShownUiButtons(std::move(shown));
}

}  // namespace halvaro
