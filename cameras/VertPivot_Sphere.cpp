/*
 * Turns a drag into two rates, one tilting the object within its limits and one turning it about
 * the world's up axis. Both angles are kept as totals and the rotation is rebuilt from them each
 * update, tilt first and orbit second. While no drag is active the rates fade towards zero.
 */
#include "cameras/VertPivot_Sphere.h"

#include <cmath>

#include "cameras/RigGui.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

void VertPivot_Sphere::onStart() { originalRotation = object().localRotation(); }

void VertPivot_Sphere::onUpdate(float dt) {
  in_.read(input());
  if (in_.dragStep(&holdTimer)) {
    vertSpeed = -in_.mouseY;
    horiSpeed = in_.mouseX;
  } else {
    vertSpeed = lerpTowards(vertSpeed, 0, dt * lerpSpeed);
    horiSpeed = lerpTowards(horiSpeed, 0, dt * lerpSpeed);
  }
  rotationY = ClampAngle(rotationY + vertSpeed * rotationSpeed * -0.8f, -maximumTilt, -minimumTilt);
  object().setLocalRotation(originalRotation * quatAngleAxis(rotationY, Vec3(-1, 0, 0)));
  // The turn about the world's up axis is kept from frame to frame: the tilt above
  // replaces the local rotation, and the orbit would otherwise spring back.
  orbitAngle = std::fmod(orbitAngle + rotationSpeed * horiSpeed, 360.0f);
  // Multiplied on the left, so the turn is about the world's axis and not the tilted one;
  // rotation() is read after the tilt was set and already includes it. fmod keeps the sign of the
  // angle: 370 becomes 10, -370 becomes -10.
  object().setRotation(quatAngleAxis(orbitAngle, Vec3(0, 1, 0)) * object().rotation());
}

void VertPivot_Sphere::onGui() {
  if (render::GuiLayer* gui = rigGui(*this)) sceneSwitchButton(*this, *gui, "Pan\nOrbit", "SetUpSample");
}

void VertPivot_Sphere::describe(ClassInfo<VertPivot_Sphere>& c) {
  c.field("holdTimer", &VertPivot_Sphere::holdTimer);
  c.field("vertSpeed", &VertPivot_Sphere::vertSpeed);
  c.field("horiSpeed", &VertPivot_Sphere::horiSpeed);
  c.field("rotationY", &VertPivot_Sphere::rotationY);
  c.field("orbitAngle", &VertPivot_Sphere::orbitAngle);
  c.field("originalRotation", &VertPivot_Sphere::originalRotation);
  c.field("rotationSpeed", &VertPivot_Sphere::rotationSpeed);
  c.field("lerpSpeed", &VertPivot_Sphere::lerpSpeed);
  c.field("minimumTilt", &VertPivot_Sphere::minimumTilt);
  c.field("maximumTilt", &VertPivot_Sphere::maximumTilt);
}

}  // namespace halvaro
