// What every collider has: a trigger flag, a centre in its object's frame, and a
// surface. A collider belongs to the nearest body on its object or above it; without
// one it is static. Its layer is its object's layer. The object's scale scales it.
#pragma once

#include "engine/physics/PhysicsValues.h"
#include "engine/scene/Component.h"

namespace halvaro {

class PhysicsBody;
class PhysicsWorld;
struct PhysicsBodyEntry;
template <class T>
class ClassInfo;

// Two cache lines: the component's own fields and world_ fill the first, so that what
// the step compares every step (the trigger flag, the centre, and the size fields of each
// kind that follow) shares the second.
class alignas(128) Collider : public Component {
 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;

 public:
  bool isTrigger = false;  // reports trigger entries, never pushes
  Vec3 center{0.0f};       // in the object's frame, metres
  Checked<Bound::NonNegative> friction = 0.6f;  // a body takes its first collider's
  Checked<Bound::Fraction> bounciness = 0.0f;   // likewise

  // The body this collider is part of (nullptr: static), as of the last fixed step.
  PhysicsBody* attachedBody() const;

  void onLoad() override;

 protected:
  // The shape in the object's own frame, sized by the object's world scale; the world
  // adds the pose, layer and trigger flag.
  virtual physics::ShapeDef shape(const Vec3& scale) const = 0;
  // A cheap summary of the shape's size, compared every step to see it change.
  virtual Vec3 sizeKey() const = 0;

  // The fields every collider's describe() declares first.
  template <class T>
  static void describeCommon(ClassInfo<T>& c) {
    c.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    c.field("center", static_cast<Vec3 T::*>(&Collider::center));
    c.field("friction", static_cast<Checked<Bound::NonNegative> T::*>(&Collider::friction));
    c.field("bounciness", static_cast<Checked<Bound::Fraction> T::*>(&Collider::bounciness));
  }

 private:
  PhysicsBodyEntry* entry_ = nullptr;  // the backend body it is part of; what it was given is there
};

}  // namespace halvaro
