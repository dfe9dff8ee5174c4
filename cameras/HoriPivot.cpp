/*
 * Turns a drag into a yaw rate that outlasts it: the guard runs first, then speed follows the
 * pointer or decays, then the object turns by it.
 */
#include "cameras/HoriPivot.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

bool HoriPivot::multiTouchGuard(const RigInput& in, int* lastTouch, float* rate) {
  if (in.touchCount() > 1 || *lastTouch > 1) {
    *lastTouch = in.touchCount();
    *rate = 0;
    return true;
  }
  // A single remaining finger leaves the remembered count at 1, which no longer trips the guard.
  if (in.touchCount() == 0) *lastTouch = 0;
  return false;
}

void HoriPivot::onUpdate(float dt) {
  in_.read(input());
  if (multiTouchGuard(in_, &lastTouch, &speed)) return;
  // At lerpSpeed 3 and dt 0.02, each frame after the drag keeps 94% of the speed.
  speed = in_.dragStep(&holdTimer) ? in_.mouseX : lerpTowards(speed, 0, dt * lerpSpeed);
  object().setRotation(quatAngleAxis(rotationSpeed * speed, Vec3(0, 1, 0)) * object().rotation());
}

void HoriPivot::describe(ClassInfo<HoriPivot>& c) {
  c.field("rotationSpeed", &HoriPivot::rotationSpeed);
  c.field("lerpSpeed", &HoriPivot::lerpSpeed);
  c.field("speed", &HoriPivot::speed);
  c.field("holdTimer", &HoriPivot::holdTimer);
  c.field("lastTouch", &HoriPivot::lastTouch);
}

}  // namespace halvaro
