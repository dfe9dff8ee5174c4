/*
 * Orbits a camera about the target in two stages: onUpdate turns the drag into pitch, and
 * onLateUpdate moves the pivot to the machine and places the camera from pitch and the pivot's own
 * rotation. Only pitch is kept here; the turn lives in the object's rotation.
 */
#include "cameras/OrbitView.h"

#include <cmath>

#include "cameras/HoriPivot.h"
#include "cameras/ViewClearance.h"
#include "common/LookRotation.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

void OrbitView::onUpdate(float dt) {
  in_.read(input());
  if (HoriPivot::multiTouchGuard(in_, &lastTouch, &vertSpeed)) return;
  // With mouseY 10 the rate is -10, so the next line takes pitch from 22 to 14.
  vertSpeed = in_.dragStep(&holdTimer) ? -in_.mouseY : lerpTowards(vertSpeed, 0, dt * lerpSpeed);
  // As the sphere pivot: the pointer up tilts the view up (the camera goes lower).
  pitch = ClampAngle(pitch + vertSpeed * rotationSpeed * 0.8f, minimumPitch, maximumPitch);
}

void OrbitView::onLateUpdate(float) {
  Object* t = target.get();
  if (!t) return;
  const Vec3 centre = t->position() + Vec3(0, lookHeight, 0);
  object().setPosition(centre);
  // Pitch applies before the object's turn. With an upright object, pitch 22 and distance 18 put
  // the camera about 6.7 m above the centre.
  const Vec3 offset = object().rotation() * (quatAngleAxis(pitch, Vec3(1, 0, 0)) * Vec3(0, 0, -distance));
  const Vec3 at = clearView(scene(), centre, centre + offset, t);
  // The direction is taken from the cleared position, so the centre stays in the middle of the
  // view.
  cameraObj->setPose(at, lookRotation(centre - at, Vec3(0, 1, 0)));
}

void OrbitView::snap() {
  if (Object* t = target.get()) {
    const Vec3 f = t->forward();
    // This replaces the whole rotation, so any tilt of the pivot is dropped as well.
    object().setRotation(quatAngleAxis(glm::degrees(std::atan2(f.x, f.z)), Vec3(0, 1, 0)));
  }
  vertSpeed = 0;
}

void OrbitView::describe(ClassInfo<OrbitView>& c) {
  c.field("cameraObj", &OrbitView::cameraObj);
  c.field("distance", &OrbitView::distance);
  c.field("lookHeight", &OrbitView::lookHeight);
  c.field("pitch", &OrbitView::pitch);
  c.field("minimumPitch", &OrbitView::minimumPitch);
  c.field("maximumPitch", &OrbitView::maximumPitch);
  c.field("rotationSpeed", &OrbitView::rotationSpeed);
  c.field("lerpSpeed", &OrbitView::lerpSpeed);
  c.field("holdTimer", &OrbitView::holdTimer);
  c.field("vertSpeed", &OrbitView::vertSpeed);
  c.field("lastTouch", &OrbitView::lastTouch);
  c.field("target", &OrbitView::target).optional();
}

}  // namespace halvaro
