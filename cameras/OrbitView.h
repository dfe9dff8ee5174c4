// The free orbit of the active machine: its object (with a HoriPivot beside it for the
// turn) stands at the machine and holds the camera `distance` metres off, tilted by a
// drag up or down with momentum; two fingers stop it, as they stop the pivots. Zooming
// is the camera's PinchZoom. The camera is pulled in when something is in the way.
#pragma once

#include "cameras/RigInput.h"
#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class OrbitView : public Component {
 public:
  Ref<Object> cameraObj;     // the orbiting camera
  float distance = 18;       // metres from the machine
  float lookHeight = 1.8f;   // metres above the machine's origin that the orbit turns about
  float pitch = 22;          // state: degrees below the horizon
  float minimumPitch = -5;   // degrees (a little from below)
  float maximumPitch = 80;   // degrees (nearly from above)
  float rotationSpeed = 1;   // degrees per unit of rate and frame
  float lerpSpeed = 3;       // how fast the tilt dies away after the drag (per second)
  float holdTimer = 0;       // state: frames the primary button has been held
  float vertSpeed = 0;       // state: tilt rate (negated "Mouse Y")
  int lastTouch = 0;         // state: touch count remembered after a multi-touch
  Ref<Object> target;        // state: the machine orbited, set by the view switch

  void onUpdate(float dt) override;
  void onLateUpdate(float dt) override;
  // Turns the orbit to look over the machine's back (when the view is chosen).
  void snap();
  static void describe(ClassInfo<OrbitView>& c);

 private:
  RigInput in_;
};

}  // namespace halvaro
