// An idle turntable: unless the primary button is held, turns its object about the
// world's up axis by rotationSpeed degrees every frame (per frame, not per second).
#pragma once

#include "cameras/RigInput.h"
#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class AutoRotate : public Component {
 public:
  float rotationSpeed = 0.5f;  // degrees per frame

  void onUpdate(float dt) override;
  static void describe(ClassInfo<AutoRotate>& c);

 private:
  RigInput in_;
};

}  // namespace halvaro
