/*
 * Turns a vertical drag into a height change and, outside a middle band of heights, into a tilt.
 * Each update reads the input, settles speed, moves the object and then decides from the clamped
 * height whether to tilt. The speed persists between frames, so the motion fades out after
 * release. onStart must run first, since the tilt is built on the rotation it stores.
 */
#include "cameras/VertPivot.h"

#include "cameras/HoriPivot.h"
#include "cameras/RigGui.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

void VertPivot::onStart() { originalRotation = object().localRotation(); }

void VertPivot::onUpdate(float dt) {
  in_.read(input());
  if (HoriPivot::multiTouchGuard(in_, &lastTouch, &speed)) return;
  // A mouseY of -5 gives speed 5: with the default settings the pivot rises 1 m this frame and, in
  // a tilt zone, the tilt changes by -2 degrees before clamping. Neither step is scaled by dt; the
  // fade is.
  speed = in_.dragStep(&holdTimer) ? -in_.mouseY : lerpTowards(speed, 0, dt * lerpSpeed);
  Vec3 p = object().position();
  p.y = clampTo(p.y + speed * moveSpeed, cameraBottomLimit, cameraTopLimit);
  object().setPosition(p);
  if (p.y < thresholdTop && p.y > thresholdBottom) return;  // between the thresholds: no tilt
  rotationY += speed * rotationSpeed * -0.8f;
  // At a threshold too: a pivot held at its limit must not tilt without bound.
  if (p.y >= thresholdTop) rotationY = ClampAngle(rotationY, -maximumTilt, 1);
  else rotationY = ClampAngle(rotationY, 1, -minimumTilt);
  // Built from the starting rotation each time, so tilts replace one another and do not add up.
  object().setLocalRotation(originalRotation * quatAngleAxis(rotationY, Vec3(-1, 0, 0)));
}

void VertPivot::onGui() {
  render::GuiLayer* gui = rigGui(*this);
  if (!gui) return;
  if (showGUI) {
    // The ranges of the two limits do not overlap, so the sliders cannot cross them.
    sliderRow(*gui, 25, "Camera Top Limit", &cameraTopLimit, 50, 150, 2);
    sliderRow(*gui, 50, "Camera Bot Limit", &cameraBottomLimit, 0, -100, 2);
    sliderRow(*gui, 75, "Top Rotation Threshold", &thresholdTop, 25, 75, 2);
    sliderRow(*gui, 100, "Bot Rotation Threshold", &thresholdBottom, -25, 25, 2);
    sliderRow(*gui, 125, "Camera Movement Speed", &moveSpeed, 0, 2, 2);
    sliderRow(*gui, 150, "Camera Rotation Speed", &rotationSpeed, 0, 2, 2);
  }
  sceneSwitchButton(*this, *gui, "Sphere\nOrbit", "SetUpSphereOrbit");
}

void VertPivot::describe(ClassInfo<VertPivot>& c) {
  c.field("cameraTopLimit", &VertPivot::cameraTopLimit);
  c.field("cameraBottomLimit", &VertPivot::cameraBottomLimit);
  c.field("thresholdTop", &VertPivot::thresholdTop);
  c.field("thresholdBottom", &VertPivot::thresholdBottom);
  c.field("moveSpeed", &VertPivot::moveSpeed);
  c.field("rotationSpeed", &VertPivot::rotationSpeed);
  c.field("lerpSpeed", &VertPivot::lerpSpeed);
  c.field("showGUI", &VertPivot::showGUI);
  c.field("holdTimer", &VertPivot::holdTimer);
  c.field("speed", &VertPivot::speed);
  c.field("minimumTilt", &VertPivot::minimumTilt);
  c.field("maximumTilt", &VertPivot::maximumTilt);
  c.field("rotationY", &VertPivot::rotationY);
  c.field("originalRotation", &VertPivot::originalRotation);
  c.field("lastTouch", &VertPivot::lastTouch);
}

}  // namespace halvaro
