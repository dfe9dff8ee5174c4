// A scope zoom on the camera's field of view: while both mouse buttons (or three
// fingers) are held it narrows by scopeZoomSpeed a frame down to MaxIn; after the
// release it widens at the same rate back to the pinch zoom's level.
#pragma once

#include "cameras/PinchZoom.h"
#include "cameras/RigInput.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ScopeZoom : public Component {
 public:
  int MaxIn = 15;                // narrowest field of view of the scope, degrees
  float scopeZoomSpeed = 0.75f;  // degrees per frame
  bool isZooming = false;        // state
  Ref<PinchZoom> pinchZoom;      // state: the pinch zoom on the same camera, found at start

  void onStart() override;
  void onUpdate(float dt) override;
  static void describe(ClassInfo<ScopeZoom>& c);

 private:
  RigInput in_;
};

}  // namespace halvaro
