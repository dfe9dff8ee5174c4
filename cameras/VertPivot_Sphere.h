// A sphere orbit pivot: dragging up and down tilts its object between two angles,
// dragging sideways turns it about the world's up axis; both run on and die away
// after the drag. Draws the "Pan\nOrbit" button, which loads "SetUpSample".
#pragma once

#include "cameras/RigInput.h"
#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class VertPivot_Sphere : public Component {
 public:
  float holdTimer = 0;     // state: frames the primary button has been held
  float vertSpeed = 0;     // state: tilt rate (negated "Mouse Y")
  float horiSpeed = 0;     // state: turn rate ("Mouse X")
  float rotationY = 0;     // state: current tilt, degrees
  float orbitAngle = 0;    // state: the turn about the world's up axis so far, degrees
  Quat originalRotation{1, 0, 0, 0};  // state: the local rotation at start
  float rotationSpeed = 1; // degrees per unit of rate and frame
  float lerpSpeed = 3;     // how fast the motion dies away after the drag (per second)
  float minimumTilt = -30; // degrees
  float maximumTilt = 30;  // degrees

  void onStart() override;
  void onUpdate(float dt) override;
  void onGui() override;
  static void describe(ClassInfo<VertPivot_Sphere>& c);

 private:
  RigInput in_;
};

}  // namespace halvaro
