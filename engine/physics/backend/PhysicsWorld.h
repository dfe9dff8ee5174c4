// A physics world: bodies, joints, wheels, one fixed step at a time, ray casts and the
// contact events of the last step. Bullet does the rigid-body work underneath; the
// wheel model is ours. Nothing here is thread-safe; one thread drives a world.
//
// Calls that take a handle assert that it is valid (isValid); the create calls assert
// that their definition passes validate(). No call may be made during step().
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/backend/BodyDef.h"
#include "engine/physics/backend/JointDef.h"
#include "engine/physics/backend/PhysicsTypes.h"
#include "engine/physics/backend/WheelDef.h"

namespace halvaro::physics {

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldSettings& settings = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const WorldSettings& settings() const;
  void setGravity(const Vec3& gravity);                 // m/s²
  void setLayersCollide(int a, int b, bool collide);    // refilters existing pairs
  void setLayerMatrix(const LayerMatrix& layers);

  // --- Bodies ---
  BodyId createBody(const BodyDef& def);
  // Also destroys the joints on it or connected to it, and its wheels.
  void destroyBody(BodyId body);
  bool isValid(BodyId body) const;
  size_t bodyCount() const;

  BodyType type(BodyId body) const;
  uint64_t userId(BodyId body) const;
  Pose pose(BodyId body) const;
  // Dynamic and static bodies jump there; a kinematic body moves there during the next
  // step, pushing what is in its way, and reports the velocity of that move.
  void setPose(BodyId body, const Pose& pose);
  Vec3 velocity(BodyId body) const;          // m/s, of the centre of mass
  void setVelocity(BodyId body, const Vec3& velocity);
  Vec3 angularVelocity(BodyId body) const;   // rad/s
  void setAngularVelocity(BodyId body, const Vec3& angularVelocity);
  // Dynamic <-> kinematic; a static body stays static.
  bool isKinematic(BodyId body) const;
  void setKinematic(BodyId body, bool kinematic);
  float mass(BodyId body) const;
  void setMass(BodyId body, float mass);
  void setDrag(BodyId body, float drag, float angularDrag);
  void setUseGravity(BodyId body, bool useGravity);
  void setFrozen(BodyId body, AxisFlags position, AxisFlags rotation);
  AxisFlags frozenPosition(BodyId body) const;
  AxisFlags frozenRotation(BodyId body) const;
  Vec3 centerOfMass(BodyId body) const;       // body-local
  void setCenterOfMass(BodyId body, const Vec3& local);
  void resetCenterOfMass(BodyId body);        // back to the shapes' centre
  Vec3 worldCenterOfMass(BodyId body) const;
  // A world-space force (N) at the centre of mass in every step until changed.
  void setConstantForce(BodyId body, const Vec3& force);
  // Replaces the body's shapes (keeps its joints and wheels).
  void setShapes(BodyId body, const std::vector<ShapeDef>& shapes);
  const std::vector<ShapeDef>& shapes(BodyId body) const;
  void setShapeLayer(BodyId body, int shapeIndex, int layer);
  // Moves one shape within its body (a telescoping part); the mass properties stay.
  void setShapePose(BodyId body, int shapeIndex, const Pose& localPose);
  bool isSleeping(BodyId body) const;
  void wakeUp(BodyId body);

  // --- Joints ---
  JointId createJoint(const ConfigurableJointDef& def);
  JointId createJoint(const HingeJointDef& def);
  // Motions, limits, anchors and motor; the bodies and axis of a joint stay as created.
  void updateJoint(JointId joint, const ConfigurableJointDef& def);
  void updateJoint(JointId joint, const HingeJointDef& def);
  void destroyJoint(JointId joint);
  bool isValid(JointId joint) const;
  // The definition in force, with the connected anchor as auto-configuration set it.
  const ConfigurableJointDef& configurableJoint(JointId joint) const;
  const HingeJointDef& hingeJoint(JointId joint) const;
  bool isHinge(JointId joint) const;
  float hingeAngle(JointId joint) const;     // degrees from the pose at creation
  float hingeVelocity(JointId joint) const;  // degrees/s of body about +axis, relative

  // --- Wheels ---
  WheelId createWheel(const WheelDef& def);
  void updateWheel(WheelId wheel, const WheelDef& def);  // body stays as created
  void destroyWheel(WheelId wheel);
  bool isValid(WheelId wheel) const;
  const WheelDef& wheelDef(WheelId wheel) const;
  void setWheelCenter(WheelId wheel, const Vec3& center);
  // Inputs: each stays in force until written again.
  void setDriveTorque(WheelId wheel, float newtonMetres);  // positive drives forward (+Z)
  void setBrakeTorque(WheelId wheel, float newtonMetres);  // >= 0
  void setSteerAngle(WheelId wheel, float degrees);        // about the mount's +Y
  float driveTorque(WheelId wheel) const;
  float brakeTorque(WheelId wheel) const;
  float steerAngle(WheelId wheel) const;
  const WheelState& wheelState(WheelId wheel) const;
  float rpm(WheelId wheel) const;
  bool isGrounded(WheelId wheel) const;
  // Centre on the suspension and rotation with steering and spin.
  Pose wheelPose(WheelId wheel) const;

  // --- Stepping and queries ---
  // One fixed step of dt seconds. Afterwards events() holds this step's events.
  void step(float dt);
  const std::vector<ContactEvent>& events() const;
  // The nearest shape on a layer in `layerMask` along the ray (direction need not be
  // unit length). Trigger shapes only with hitTriggers. With closedForm, boxes are tested
  // in closed form as the wheels' rays are: the same shape is found, its point and
  // distance may differ in the last digits.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float length,
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = false,
                                    bool closedForm = false) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace halvaro::physics
