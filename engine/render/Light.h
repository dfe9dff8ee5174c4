// A lamp on its object: a spot (along the object's forward), a point, or the sun
// (a directional light, the first one active; it casts the shadows); its field "kind"
// in scene files is "spot", "point" or "directional". Drawn only while
// enabled and its object active, which is how game code switches headlights,
// brake, reversing, turn-signal and crane lights.
#pragma once

#include "engine/render/PoseTrack.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

enum class LightKind { Spot, Point, Directional };

class Light : public Component {
 public:
  LightKind kind = LightKind::Point;
  Color32 color{255, 244, 214, 255};
  float intensity = 1;   // brightness scale
  float range = 10;      // metres; nothing lit beyond
  float spotAngle = 30;  // spot: full cone angle, degrees
  bool shadows = true;   // directional: casts the sun's shadows
  static void describe(ClassInfo<Light>& c);

  PoseTrack track;  // kept by the render system
};

}  // namespace halvaro
