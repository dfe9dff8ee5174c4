// What the camera rigs read of the pointer each frame: the touches the HUD did not
// take, and the mouse only while the HUD (or the GUI) did not take it. A thumb on a
// stick or a button never turns a rig, on a phone or with the mouse.
#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace halvaro {

class RigInput {
 public:
  // Once a frame, at the start of the rig's step.
  void read(const Input& in);

  // The primary button: mouse button 0, or a free finger down. The secondary: button 1.
  bool primaryHeld = false, primaryReleased = false;
  bool secondaryHeld = false, secondaryReleased = false;
  // "Mouse X", "Mouse Y" (the first free finger's movement, else the mouse's) and
  // "Mouse ScrollWheel", scaled as the input settings say.
  float mouseX = 0, mouseY = 0, scrollWheel = 0;
  std::vector<Touch> touches;  // the free touches (those ended this frame included)
  int touchCount() const { return static_cast<int>(touches.size()); }

  // Steps 1 and 3 of a drag with momentum: counts the frames of a hold in *holdTimer and
  // resets it on release. True while the rate follows the pointer: from the fourth frame.
  bool dragStep(float* holdTimer) const;

 private:
  bool primaryBefore_ = false, secondaryBefore_ = false;
};

// An angle (degrees) brought once into [-360, 360], then clamped to [min, max].
float ClampAngle(float angle, float min, float max);
// Mathf-style clamp: min wins when the bounds cross.
float clampTo(float value, float min, float max);
// Linear step from `from` towards `to` by t, with t clamped to [0, 1].
float lerpTowards(float from, float to, float t);

}  // namespace halvaro
