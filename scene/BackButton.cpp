/*
 * Joins the key's press with a press edge worked out from the gamepad's last-frame state, so
 * holding Start presses the linked button once.
 */
#include "scene/BackButton.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void BackButton::onUpdate(float) {
  const bool start = input().gamepad().buttons[static_cast<int>(GamepadButton::Start)];
  const bool pressed = input().keyDown(key) || (start && !startWasDown_);
  startWasDown_ = start;
  if (pressed) button->press();
}

void BackButton::describe(ClassInfo<BackButton>& c) {
  c.field("button", &BackButton::button);
  c.field("key", &BackButton::key);
}

}  // namespace halvaro
