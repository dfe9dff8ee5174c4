// A pinch zoom on the camera's field of view: two fingers moving apart narrow it,
// moving together widen it, by `speed` degrees a frame of the gesture; the wheel does
// the same. The field of view stays within [maxIn, maxOut]. Draws its tuning sliders.
#pragma once

#include "cameras/RigInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class PinchZoom : public Component {
 public:
  float minPinchSpeed = 5;        // least speed of each finger for a pinch, pixels per second
  float minDistance = 5;          // bias added to the distance change before it is compared with 5
  float touchDelta = 0;           // state: change of the finger distance this frame, pixels
  Vec2 previousDistance{0, 0};    // state: from finger 1 to finger 0 last frame, pixels
  Vec2 currentDistance{0, 0};     // state: the same this frame
  float speedTouch0 = 0, speedTouch1 = 0;  // state: each finger's speed, pixels per second
  int speed = 3;                  // field-of-view change per step, degrees
  int maxOut = 40;                // widest field of view, degrees
  int maxIn = 15;                 // narrowest field of view, degrees
  bool showGUI = true;            // draw the tuning sliders
  float currentZoomLevel = 0;     // state: the field of view the pinch last set (the camera's at start)

  void onStart() override;
  void onUpdate(float dt) override;
  void onGui() override;
  static void describe(ClassInfo<PinchZoom>& c);

  // One step wider (+1) or narrower (-1), within [maxIn, maxOut]; kept in currentZoomLevel.
  void zoomStep(int direction);

 private:
  Camera& camera() const;
  RigInput in_;
};

}  // namespace halvaro
