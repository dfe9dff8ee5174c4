// A vertical pan-and-tilt pivot: dragging up and down moves its object between two
// world heights; above the top threshold and below the bottom one it also tilts (down
// at the top, up at the bottom). Draws its tuning sliders and the "Sphere\nOrbit"
// button, which loads "SetUpSphereOrbit".
#pragma once

#include "cameras/RigInput.h"
#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class VertPivot : public Component {
 public:
  float cameraTopLimit = 60;     // highest world height of the pivot, metres
  float cameraBottomLimit = 0;   // lowest world height, metres
  float thresholdTop = 30;       // above this height the pivot tilts (down), metres
  float thresholdBottom = 2;     // below this height it tilts (up), metres
  float moveSpeed = 0.2f;        // height change per unit of speed and frame, metres
  float rotationSpeed = 0.5f;    // tilt change per unit of speed and frame, degrees
  float lerpSpeed = 3;           // how fast the motion dies away after the drag (per second)
  bool showGUI = true;           // draw the tuning sliders
  float holdTimer = 0;           // state: frames the primary button has been held
  float speed = 0;               // state: current vertical rate (negated "Mouse Y")
  float minimumTilt = -30;       // degrees
  float maximumTilt = 30;        // degrees
  float rotationY = 0;           // state: current tilt, degrees
  Quat originalRotation{1, 0, 0, 0};  // state: the local rotation at start
  int lastTouch = 0;             // state: touch count remembered after a multi-touch

  void onStart() override;
  void onUpdate(float dt) override;
  void onGui() override;
  static void describe(ClassInfo<VertPivot>& c);

 private:
  RigInput in_;
};

}  // namespace halvaro
