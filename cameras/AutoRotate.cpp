/*
 * Adds one fixed turn per frame while the primary button is up.
 */
#include "cameras/AutoRotate.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void AutoRotate::onUpdate(float) {
  in_.read(input());
  // Multiplying from the left turns about the world's axis even when the object is tilted.
  if (!in_.primaryHeld) object().setRotation(quatAngleAxis(rotationSpeed, Vec3(0, 1, 0)) * object().rotation());
}

void AutoRotate::describe(ClassInfo<AutoRotate>& c) { c.field("rotationSpeed", &AutoRotate::rotationSpeed); }

}  // namespace halvaro
