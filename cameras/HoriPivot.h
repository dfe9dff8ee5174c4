// A horizontal orbit pivot: dragging sideways turns its object about the world's up
// axis; after the drag the turn runs on and dies away. Two fingers stop it at once.
#pragma once

#include "cameras/RigInput.h"
#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class HoriPivot : public Component {
 public:
  float rotationSpeed = 1;  // degrees of turn per unit of speed and frame
  float lerpSpeed = 3;      // how fast the turn dies away after the drag (per second)
  float speed = 0;          // state: current turn rate ("Mouse X" units)
  float holdTimer = 0;      // state: frames the primary button has been held
  int lastTouch = 0;        // state: touch count remembered after a multi-touch

  void onUpdate(float dt) override;
  static void describe(ClassInfo<HoriPivot>& c);

  // The multi-touch guard of the pivots: true (and the rate stopped) while two or more
  // touches are down, and for one frame after they drop.
  static bool multiTouchGuard(const RigInput& in, int* lastTouch, float* rate);

 private:
  RigInput in_;
};

}  // namespace halvaro
