// The view the scene is drawn from: the camera tagged "MainCamera", else the first
// active one. It looks along its object's forward (+z) with its up (+y).
#pragma once

#include "engine/render/PoseTrack.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class Camera : public Component {
 public:
  float fieldOfView = 60;      // vertical, degrees (the zoom rigs change it at run time)
  float nearClipPlane = 0.3f;  // metres
  float farClipPlane = 1000;   // metres
  static void describe(ClassInfo<Camera>& c);

  PoseTrack track;  // kept by the render system
};

}  // namespace halvaro
