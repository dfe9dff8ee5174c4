/*
 * Reduces touches and mouse to one pointer state per rig. Each rig owns a RigInput and calls read
 * before using any field, then dragStep with its own hold counter. Releases come from comparing
 * two successive reads, so a second read in the same frame would lose them.
 */
#include "cameras/RigInput.h"

#include <algorithm>

#include "engine/input/Key.h"

namespace halvaro {

namespace {
// A touch in its last frame is still listed, but no longer holds the primary button.
bool down(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }
}  // namespace

void RigInput::read(const Input& in) {
  touches.clear();
  const Touch* finger = nullptr;  // the first free finger down
  for (const Touch& t : in.touches()) {
    if (t.takenByUi) continue;
    touches.push_back(t);
    // Points at the input's element, not the copy in touches, which a later push_back may move.
    if (!finger && down(t)) finger = &t;
  }
  const bool pointerFree = !in.pointerTakenByUi;
  static const Key mouse0 = *keyFromName("Mouse0"), mouse1 = *keyFromName("Mouse1");
  primaryBefore_ = primaryHeld;
  secondaryBefore_ = secondaryHeld;
  primaryHeld = finger || (pointerFree && in.key(mouse0));
  secondaryHeld = pointerFree && in.key(mouse1);
  primaryReleased = primaryBefore_ && !primaryHeld;
  secondaryReleased = secondaryBefore_ && !secondaryHeld;
  if (finger) {
    mouseX = finger->deltaPosition.x * in.axisScale("Mouse X");
    mouseY = finger->deltaPosition.y * in.axisScale("Mouse Y");
  } else {
    mouseX = pointerFree ? in.axis("Mouse X") : 0;
    mouseY = pointerFree ? in.axis("Mouse Y") : 0;
  }
  scrollWheel = pointerFree ? in.axis("Mouse ScrollWheel") : 0;
}

// The counter reads 1, 2, 3 without dragging, so a short tap does not turn a rig.
bool RigInput::dragStep(float* holdTimer) const {
  if (primaryHeld) *holdTimer += 1;
  const bool dragging = primaryHeld && *holdTimer > 3;
  if (primaryReleased) *holdTimer = 0;
  return dragging;
}

// With limits -5 and 80, 370 becomes 10, while 800 becomes 440 and ends at 80.
float ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return clampTo(angle, min, max);
}

float clampTo(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// Clamping t makes a long frame land on the target instead of passing it.
float lerpTowards(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace halvaro
