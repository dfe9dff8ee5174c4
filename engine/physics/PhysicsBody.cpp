/*
 * Gives a body one face before, during and after its time in the physics world. Setters keep the
 * value in the component and also pass it on once a backend body exists; getters ask the backend
 * while it exists and otherwise return the kept value. The switch between the two is
 * built(entry_), and entry_ belongs to the world, which clears it when it destroys the record.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/PhysicsBodyEntry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

namespace {
// A record can exist before its backend body does, so a non-null entry alone is not enough to use
// its id.
bool built(const PhysicsBodyEntry* e) { return e && !e->id.isNull(); }
}  // namespace

void PhysicsBody::onLoad() {
  world_ = scene().system<PhysicsWorld>();
  if (world_) world_->add(this);
}

Vec3 PhysicsBody::velocity() const { return built(entry_) ? world_->backend().velocity(entry_->id) : velocity_; }

// velocity_ keeps what was last set here, not what the simulation made of it.
void PhysicsBody::setVelocity(const Vec3& v) {
  velocity_ = v;
  if (built(entry_)) world_->backend().setVelocity(entry_->id, v);
}

Vec3 PhysicsBody::angularVelocity() const {
  return built(entry_) ? world_->backend().angularVelocity(entry_->id) : angularVelocity_;
}

void PhysicsBody::setAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (built(entry_)) world_->backend().setAngularVelocity(entry_->id, w);
}

Vec3 PhysicsBody::centerOfMass() const {
  if (built(entry_)) return world_->backend().centerOfMass(entry_->id);
  // The centre that follows from the colliders is known only to the backend, so until then an
  // unset one reads as the origin.
  return centerOfMass_.value_or(Vec3(0.0f));
}

void PhysicsBody::setCenterOfMass(const Vec3& local) {
  centerOfMass_ = local;
  if (built(entry_)) world_->backend().setCenterOfMass(entry_->id, local);
}

void PhysicsBody::resetCenterOfMass() {
  centerOfMass_.reset();
  if (built(entry_)) world_->backend().resetCenterOfMass(entry_->id);
}

Vec3 PhysicsBody::worldCenterOfMass() const {
  if (built(entry_)) return world_->backend().worldCenterOfMass(entry_->id);
  return object().transformPoint(centerOfMass());
}

// True only when all six flags are set; a body frozen on five axes reads false.
bool PhysicsBody::frozen() const {
  const AxisFlags& p = freezePosition;
  const AxisFlags& r = freezeRotation;
  return p.x && p.y && p.z && r.x && r.y && r.z;
}

// Overwrites single-axis choices too: false also releases an axis that was frozen on its own.
void PhysicsBody::setFrozen(const bool& all) { freezePosition = freezeRotation = AxisFlags{all, all, all}; }

bool PhysicsBody::isSimulated() const { return built(entry_); }

bool PhysicsBody::isSleeping() const { return built(entry_) && world_->backend().isSleeping(entry_->id); }

void PhysicsBody::wakeUp() {
  if (built(entry_)) world_->backend().wakeUp(entry_->id);
}

void PhysicsBody::describe(ClassInfo<PhysicsBody>& c) {
  c.field("mass", &PhysicsBody::mass);
  c.field("drag", &PhysicsBody::drag);
  c.field("angularDrag", &PhysicsBody::angularDrag);
  c.field("useGravity", &PhysicsBody::useGravity);
  c.field("isKinematic", &PhysicsBody::isKinematic);
  c.field("freezePosition", &PhysicsBody::freezePosition);
  c.field("freezeRotation", &PhysicsBody::freezeRotation);
  c.property("velocity", &PhysicsBody::velocity, &PhysicsBody::setVelocity);
  c.property("angularVelocity", &PhysicsBody::angularVelocity, &PhysicsBody::setAngularVelocity);
  c.property("centerOfMass", &PhysicsBody::centerOfMass, &PhysicsBody::setCenterOfMass);
  c.property("frozen", &PhysicsBody::frozen, &PhysicsBody::setFrozen);
}

}  // namespace halvaro
