// A rigid body on its object. Its shape is the colliders on its object and on
// descendants without a body of their own. A dynamic body writes its pose to its object
// after every fixed step; a kinematic one follows its object.
//
// Fields are read at every fixed step, so a value written takes effect in the next one.
#pragma once

#include <optional>

#include "engine/physics/PhysicsValues.h"
#include "engine/scene/Component.h"

namespace halvaro {

class PhysicsWorld;
struct PhysicsBodyEntry;
template <class T>
class ClassInfo;

class PhysicsBody : public Component {
 public:
  Checked<Bound::Positive> mass = 1.0f;           // kg
  Checked<Bound::NonNegative> drag = 0.0f;        // 1/s: speed falls as e^(-drag * t)
  Checked<Bound::NonNegative> angularDrag = 0.05f;  // 1/s
  bool useGravity = true;
  bool isKinematic = false;  // follows its object; pushes others, is never pushed
  AxisFlags freezePosition, freezeRotation;  // world axes

  Vec3 velocity() const;  // m/s, of the centre of mass
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // rad/s
  void setAngularVelocity(const Vec3& w);
  // Body-local centre of mass. Until set it follows the colliders.
  Vec3 centerOfMass() const;
  void setCenterOfMass(const Vec3& local);
  void resetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  // All six axes frozen (true) or none (false).
  bool frozen() const;
  void setFrozen(const bool& all);
  bool isSleeping() const;
  void wakeUp();
  // It is in the physics world now (from the first fixed step after it starts running).
  bool isSimulated() const;

  void onLoad() override;
  static void describe(ClassInfo<PhysicsBody>& c);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  PhysicsBodyEntry* entry_ = nullptr;  // the world's record, once it has one
  Vec3 velocity_{0.0f}, angularVelocity_{0.0f};  // until the body exists
  std::optional<Vec3> centerOfMass_;             // set explicitly
};

}  // namespace halvaro
