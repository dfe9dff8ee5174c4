// The physics body as the scene frame uses it: the engine's own once it exists; until
// then a stand-in with the kinematic flag and the frozen axes, which moves nothing.
#pragma once

#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define HALVARO_BODY_STANDIN 0
#else
#define HALVARO_BODY_STANDIN 1
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"

namespace halvaro {

// Per world axis: true freezes that axis.
struct AxisFlags {
  bool x = false, y = false, z = false;
};

class PhysicsBody : public Component {
 public:
  bool isKinematic = false;  // forces and contacts no longer move it
  AxisFlags freezePosition, freezeRotation;
  static void describe(ClassInfo<PhysicsBody>& c) {
    c.field("isKinematic", &PhysicsBody::isKinematic);
    c.property("frozen", &PhysicsBody::frozen, &PhysicsBody::setFrozen);
  }
  // All six axes frozen (true) or none (false).
  bool frozen() const {
    return freezePosition.x && freezePosition.y && freezePosition.z && freezeRotation.x && freezeRotation.y &&
           freezeRotation.z;
  }
  void setFrozen(const bool& all) { freezePosition = freezeRotation = AxisFlags{all, all, all}; }
};

}  // namespace halvaro
#endif
