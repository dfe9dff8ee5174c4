// A world-space force on the body of its object, in every fixed step.
#pragma once

#include "engine/physics/PhysicsValues.h"
#include "engine/scene/Component.h"

namespace halvaro {

class PhysicsWorld;
template <class T>
class ClassInfo;

class ConstantForce : public Component {
 public:
  Vec3 force{0.0f};  // N, world space

  void onLoad() override;
  static void describe(ClassInfo<ConstantForce>& c);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace halvaro
