// A general follow camera: keeps camTransform at the offset from `player` that this
// object had when it started. It never turns the camera; once `player` is gone the
// camera stays where it is.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class SeguirCamera : public Component {
 public:
  Ref<Object> player;        // the object followed; may be left out
  Vec3 offset{0, 0, 0};      // state: this object's world position minus the player's at start, metres
  Ref<Object> camTransform;  // what is moved: its local position is set to player + offset

  void onStart() override;
  void onUpdate(float dt) override;
  static void describe(ClassInfo<SeguirCamera>& c);
};

}  // namespace halvaro
