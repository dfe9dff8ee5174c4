// The level's machine camera: late in every frame it stands `distance` metres behind
// the active machine along the world's -z axis (the same compass side however the
// machine turns), at the height of the machine's origin. With no machine active it
// keeps to the one followed last; before the first choice it stays where the scene
// put it. It never turns the camera.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;
class MenuSceneSym;

class CameraZKT : public Component {
 public:
  Ref<Object> zKTCraneCompact;  // the crane carrier
  Ref<Object> ZKTTruck;         // the truck tractor
  Ref<Object> targetCam;        // state: the machine followed now; none at the start
  float distance = 6;           // metres behind the machine, along world -z
  Ref<MenuSceneSym> menuScript; // the machine selector: its panels tell the active machine

  void onLateUpdate(float dt) override;
  static void describe(ClassInfo<CameraZKT>& c);
};

}  // namespace halvaro
