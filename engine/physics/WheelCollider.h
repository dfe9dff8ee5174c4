// A wheel of the nearest body on its object or above it: a ray-cast suspension below
// `center` and a tyre. The object's frame is the wheel's: suspension along its -Y,
// rolling forward along +Z, steering about +Y (a positive angle turns towards +X).
//
// motorTorque, brakeTorque and steerAngle are inputs: each stays in force until written
// again, and every fixed step uses the values present. `center` may move while running
// (a ride-height control moves it).
#pragma once

#include <limits>

#include "engine/physics/BackendLink.h"
#include "engine/physics/PhysicsValues.h"
#include "engine/scene/Component.h"

namespace halvaro {

class PhysicsBody;
class PhysicsWorld;
template <class T>
class ClassInfo;

class WheelCollider : public Component {
 public:
  Checked<Bound::Positive> mass = 20.0f;                 // kg
  Checked<Bound::Positive> radius = 0.5f;                // metres
  Checked<Bound::NonNegative> suspensionDistance = 0.3f;  // metres of travel below `center`
  Vec3 center{0.0f};                                     // suspension centre, object frame
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction = WheelFrictionCurve::forwardDefault();
  WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::sidewaysDefault();
  float motorTorque = 0.0f;  // N·m, positive drives forward
  float brakeTorque = 0.0f;  // N·m, >= 0
  float steerAngle = 0.0f;   // degrees

  float rpm() const;  // negative while rolling backwards
  bool isGrounded() const;
  // The wheel's centre on its suspension, and its rotation with steering and spin.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  PhysicsBody* attachedBody() const { return link_.madeWith; }

  void onLoad() override;
  static void describe(ClassInfo<WheelCollider>& c);

 private:
  friend class PhysicsWorld;
  BackendLink<physics::WheelId, physics::WheelDef> link_;
  PhysicsBody* nearest_ = nullptr;  // the nearest running body when the structure was last synced
  // Its pose in its body and its world scale, and the scene's counts of local and scale
  // changes when they were worked out (0: not since it was made); see Collider.
  physics::Pose mount_;
  Vec3 scale_{1.0f};
  uint64_t placedAt_ = 0, placedScaleAt_ = 0;
  // motorTorque, brakeTorque and steerAngle as last sent to the backend wheel (NaN: not
  // since it was made), so that unchanged inputs cost no look-up there.
  float sentMotorTorque_ = kUnsent, sentBrakeTorque_ = kUnsent, sentSteerAngle_ = kUnsent;
  static constexpr float kUnsent = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace halvaro
