// PhysicsWorld's joints: configurable joints on Bullet's six-freedom constraint, hinges
// on its hinge constraint. Frames are kept in each body's own frame and turned into
// Bullet's centre-of-mass frames whenever anchors or centres of mass change.
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/backend/BulletConvert.h"
#include "engine/physics/backend/PhysicsWorld.h"
#include "engine/physics/backend/WorldImpl.h"
#include "engine/base/Check.h"

namespace halvaro::physics {

namespace {

constexpr float kRadPerDeg = 3.14159265358979f / 180.0f;

// Slot kNoSlot stands for the world. Bullet still wants two bodies in a constraint, so its shared
// immovable body takes the second place.
btRigidBody& rigidOf(const PhysicsWorld::Impl& w, uint32_t slot) {
  return slot == kNoSlot ? btTypedConstraint::getFixedBody() : *w.bodies.at(slot)->rigid;
}

// The body's own frame in world space; the world's is the identity.
btTransform frameOf(const PhysicsWorld::Impl& w, uint32_t slot) {
  return slot == kNoSlot ? btTransform::getIdentity() : w.bodyTransform(*w.bodies.at(slot));
}

// A frame given in the body's own frame, as Bullet wants it: in its centre-of-mass frame.
btTransform inBulletFrame(const PhysicsWorld::Impl& w, uint32_t slot, const btTransform& local) {
  // The world's side needs no change, as the fixed body sits at the identity. With the centre of
  // mass at (0, 1, 0) in an unturned body, an anchor at (0, 3, 0) becomes (0, 2, 0).
  return slot == kNoSlot ? local : w.bodies.at(slot)->bodyToBullet.inverse() * local;
}

// Bullet's hinge turns about its frame's Z, so this is the rotation that takes Z onto the axis.
// The axis need not be unit length but must not be zero, since normalize divides by its length.
btQuaternion hingeBasis(const Vec3& axis) {
  return shortestArcQuat(btVector3(0, 0, 1), toBt(glm::normalize(axis)));
}

// Bullet measures a joint's angles as Euler angles whose middle one must stay within
// ±90°; the middle goes to the most constrained axis.
RotateOrder rotationOrder(const ConfigurableJointDef& def) {
  // A limited axis scores 1 plus its range in degrees, so that even a range of zero ranks above a
  // locked axis, and a free axis ranks last. With X free, Y limited to -30..30 and Z locked the
  // scores are 1e6, 61 and 0, which puts Z in the middle: RO_XZY. On a tie min_element takes the
  // first axis.
  float freedom[3];
  for (int i = 0; i < 3; ++i) {
    switch (def.angularMotion[i]) {
      case JointMotion::Locked: freedom[i] = 0; break;
      case JointMotion::Limited: freedom[i] = 1 + def.angularLimits[i].high - def.angularLimits[i].low; break;
      case JointMotion::Free: freedom[i] = 1e6f; break;
    }
  }
  const int middle = static_cast<int>(std::min_element(freedom, freedom + 3) - freedom);
  return middle == 0 ? RO_YXZ : (middle == 1 ? RO_XYZ : RO_XZY);
}

// Fills in the slots that autoConnectedAnchor, rigidOf and applyJoint read, so it has to run
// before them. A null connected handle joins the body to the world.
void connectSlots(PhysicsWorld::Impl& w, JointRecord& j, const BodyId& body, const BodyId& connected) {
  HALVARO_CHECK(w.bodies.find(body), "createJoint: body must be a valid body");
  HALVARO_CHECK((connected.isNull() || w.bodies.find(connected)), "createJoint: connectedBody must be valid or null");
  HALVARO_CHECK(body != connected, "createJoint: a body cannot be joined to itself");
  j.bodySlot = body.index;
  j.connectedSlot = connected.isNull() ? kNoSlot : connected.index;
  const btTransform a = frameOf(w, j.bodySlot), b = frameOf(w, j.connectedSlot);
  // The body's rotation as seen from the connected side, fixed once here. Turning the connected
  // frame by it makes both joint frames line up in the creation pose, which is what makes that
  // pose angle zero; later updates must not recompute it.
  j.frameRotation = b.getRotation().inverse() * a.getRotation();
}

// Takes the anchor out to the world and back into the connected body's frame, in the poses of this
// moment. Unturned bodies at heights 5 and 8 with the anchor at (0, 1, 0) meet at height 6, giving
// (0, -2, 0). Joined to the world, the result is the world point itself.
Vec3 autoConnectedAnchor(const PhysicsWorld::Impl& w, const JointRecord& j, const Vec3& anchor) {
  return toGlm(frameOf(w, j.connectedSlot).inverse() * (frameOf(w, j.bodySlot) * toBt(anchor)));
}

// Joints get more solver passes than contacts: a heavy load under a light hook is a
// chain of very different masses, which a few passes leave stretched.
constexpr int kJointSolverPasses = 60;

// Last part of both createJoint calls. The constraint arrives with identity frames, and applyJoint
// replaces them before any step can use them. The reference j outlives the move because only the
// ownership of the heap record changes hands.
JointId addJoint(PhysicsWorld::Impl& w, std::unique_ptr<JointRecord> record) {
  JointRecord& j = *record;
  // Never fewer passes than the world's own setting: 10 there gives 60 here, 100 stays 100.
  j.constraint->setOverrideNumSolverIterations(std::max(kJointSolverPasses, w.settings.solverIterations));
  // The second argument turns off collisions between the two linked bodies. A joint to the world
  // leaves it false, as there is no second body to exempt.
  w.world->addConstraint(j.constraint.get(), j.connectedSlot != kNoSlot);
  const JointId id = w.joints.add(std::move(record));
  // Both ends list the joint's slot: refreshJointFrames walks this list, and destroyJoint expects
  // to find the slot in each of them.
  w.bodies.at(j.bodySlot)->joints.push_back(id.index);
  if (j.connectedSlot != kNoSlot) w.bodies.at(j.connectedSlot)->joints.push_back(id.index);
  w.applyJoint(j);
  return id;
}

// A sleeping body would not respond to a changed joint. Activation also restarts Bullet's
// countdown to sleep, so calling this in every step keeps the bodies awake.
void wake(PhysicsWorld::Impl& w, const JointRecord& j) {
  for (uint32_t slot : {j.bodySlot, j.connectedSlot}) {
    BodyRecord* b = slot == kNoSlot ? nullptr : w.bodies.at(slot);
    if (b && b->type == BodyType::Dynamic) b->rigid->activate(true);
  }
}

}  // namespace

// Writes the whole definition in force into the Bullet constraint. It can be repeated at will, and
// creation, updates and refreshJointFrames all come through here.
void PhysicsWorld::Impl::applyJoint(JointRecord& j) {
  if (j.hinge) {
    const HingeJointDef& d = j.hingeDef;
    const btQuaternion basis = hingeBasis(d.axis);
    auto* c = static_cast<btHingeConstraint*>(j.constraint.get());
    // Both frames have Z on the hinge axis; the connected one goes through frameRotation, so the
    // hinge reads zero in the creation pose whatever way the two bodies faced.
    c->setFrames(inBulletFrame(*this, j.bodySlot, btTransform(basis, toBt(d.anchor))),
                 inBulletFrame(*this, j.connectedSlot, btTransform(j.frameRotation * basis, toBt(d.connectedAnchor))));
    // Only the switch is set here. Target speed and strength are written by prepareJoints, since
    // the strength depends on the step's length.
    c->enableMotor(d.useMotor);
  } else {
    const ConfigurableJointDef& d = j.configurable;
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5, hence the 3 + i. Equal
    // limits lock an axis. Angular limits go from degrees to radians: -45 becomes about -0.785.
    for (int i = 0; i < 3; ++i) {
      c->setBounce(i, d.linearLimit.bounciness);
      const AngularLimit& a = d.angularLimits[i];
      switch (d.angularMotion[i]) {
        case JointMotion::Locked: c->setLimit(3 + i, 0, 0); break;
        case JointMotion::Limited: c->setLimit(3 + i, a.low * kRadPerDeg, a.high * kRadPerDeg); break;
        case JointMotion::Free: c->setLimit(3 + i, 1, -1); break;  // low above high: free
      }
      c->setBounce(3 + i, a.bounciness);
    }
    // An update may change which axis is the most constrained, so the order given to the
    // constructor is not enough.
    c->setRotationOrder(rotationOrder(d));
    // Sets the linear limits and both frames, which is why this branch has no setFrames of its
    // own.
    followConnectedAnchor(j);
  }
  wake(*this, j);
}

// Needed after a body's bodyToBullet changes: the frames held by Bullet are relative to the centre
// of mass, and the old ones would shift the anchors. It also wakes the dynamic bodies at both ends
// of each joint.
void PhysicsWorld::Impl::refreshJointFrames(uint32_t bodySlot) {
  for (uint32_t slot : bodies.at(bodySlot)->joints) applyJoint(*joints.at(slot));
}

// The constraint leaves Bullet's world first because the record owns it, and the record goes last
// because wake still reads its slots. The lists of both bodies shrink here, so a loop over such a
// list must not hold iterators across this call.
void PhysicsWorld::Impl::destroyJoint(uint32_t slot) {
  JointRecord& j = *joints.at(slot);
  world->removeConstraint(j.constraint.get());
  for (uint32_t b : {j.bodySlot, j.connectedSlot}) {
    if (b == kNoSlot) continue;
    std::vector<uint32_t>& list = bodies.at(b)->joints;
    list.erase(std::find(list.begin(), list.end(), slot));
  }
  wake(*this, j);
  joints.remove(slot);
}

// Bullet holds the linear freedoms at frame A's origin along frame A's axes, but does
// not count that those axes turn with the body. Moving the origin, along the free and
// limited axes, to where the connected anchor is makes that exact at the start of each
// step: a rope's hook then swings about the rope's top like a pendulum. The limits move
// with it, so the allowed range stays `limit` either way from the anchor.
void PhysicsWorld::Impl::followConnectedAnchor(JointRecord& j) {
  const ConfigurableJointDef& d = j.configurable;
  auto* c = static_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get());
  const btTransform a = frameOf(*this, j.bodySlot), b = frameOf(*this, j.connectedSlot);
  // From the body's anchor to the connected anchor, in the body's axes; the transpose of a
  // rotation is its inverse.
  const btVector3 offset = a.getBasis().transpose() * (b * toBt(d.connectedAnchor) - a * toBt(d.anchor));
  const float l = d.linearLimit.limit;
  for (int i = 0; i < 3; ++i) {
    switch (d.linearMotion[i]) {
      case JointMotion::Locked:
        j.linearShift[i] = 0;
        c->setLimit(i, 0, 0);
        break;
      case JointMotion::Limited:
        // With a limit of 2 and an offset of 0.5, the origin moves by 0.5 and the range becomes
        // -2.5..1.5. An offset of 3 shifts only by the clamped 2, with a range of -4..0; the
        // remaining 1 lies above the upper limit, so the solver still sees the overshoot and pulls
        // it back.
        j.linearShift[i] = std::clamp(static_cast<float>(offset[i]), -l, l);
        c->setLimit(i, -l - j.linearShift[i], l - j.linearShift[i]);
        break;
      case JointMotion::Free:
        j.linearShift[i] = offset[i];
        c->setLimit(i, 1, -1);  // low above high: free
        break;
    }
  }
  // Only the body's frame takes the shift; the connected frame stays on its anchor.
  c->setFrames(inBulletFrame(*this, j.bodySlot, translation(toBt(d.anchor) + j.linearShift)),
               inBulletFrame(*this, j.connectedSlot, btTransform(j.frameRotation, toBt(d.connectedAnchor))));
}

// Work that depends on the current poses, speeds or dt and so has to be redone before each Bullet
// step. Empty slots in the pool are skipped.
void PhysicsWorld::Impl::prepareJoints(float dt) {
  for (uint32_t i = 0; i < joints.capacity(); ++i) {
    JointRecord* j = joints.at(i);
    if (!j) continue;
    if (!j->hinge) {
      const auto& m = j->configurable.linearMotion;
      // With all three linear axes locked the shift is zero and the frames from applyJoint stay
      // right, so there is nothing to follow.
      if (m[0] != JointMotion::Locked || m[1] != JointMotion::Locked || m[2] != JointMotion::Locked)
        followConnectedAnchor(*j);
      continue;
    }
    if (!j->hingeDef.useMotor) continue;
    const HingeMotor& m = j->hingeDef.motor;
    auto* c = static_cast<btHingeConstraint*>(j->constraint.get());
    const btRigidBody& a = c->getRigidBodyA();
    const btRigidBody& b = c->getRigidBodyB();
    // The hinge axis in world space: Z of frame A, turned with the body.
    const btVector3 axis = a.getCenterOfMassTransform().getBasis() * c->getAFrame().getBasis().getColumn(2);
    const float speed = (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis);
    const float target = m.targetVelocity * kRadPerDeg;
    // Free spin: a motor already outrun in its own direction lets the hinge coast.
    const bool coasting = m.freeSpin && speed * target > 0 && std::fabs(speed) >= std::fabs(target);
    // Bullet takes the motor's strength as the largest impulse per step, hence the factor dt: 100
    // at a step of 0.02 s allows 2. With free spin and a target of 90 degrees/s, a hinge at 120
    // gets no impulse, while one at -120 is driven with full strength. A zero target never coasts,
    // so the motor then holds the hinge back.
    c->enableAngularMotor(true, target, coasting ? 0 : m.force * dt);
    // A turning motor must not be ignored by sleeping bodies; a motor that only holds lets them
    // fall asleep.
    if (target != 0) wake(*this, *j);
  }
}

JointId PhysicsWorld::createJoint(const ConfigurableJointDef& def) {
  impl_->checkNotStepping();
  HALVARO_CHECK(validate(def).empty(), "createJoint: invalid ConfigurableJointDef: " + validate(def));
  auto j = std::make_unique<JointRecord>();
  // The slots come first, as the automatic anchor needs both bodies' frames. The computed anchor
  // goes into the stored definition, so configurableJoint reports it.
  connectSlots(*impl_, *j, def.body, def.connectedBody);
  j->configurable = def;
  if (def.autoConfigureConnectedAnchor) j->configurable.connectedAnchor = autoConnectedAnchor(*impl_, *j, def.anchor);
  j->constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
      rigidOf(*impl_, j->bodySlot), rigidOf(*impl_, j->connectedSlot), btTransform::getIdentity(),
      btTransform::getIdentity(), rotationOrder(def));
  return addJoint(*impl_, std::move(j));
}

JointId PhysicsWorld::createJoint(const HingeJointDef& def) {
  impl_->checkNotStepping();
  HALVARO_CHECK(validate(def).empty(), "createJoint: invalid HingeJointDef: " + validate(def));
  auto j = std::make_unique<JointRecord>();
  j->hinge = true;
  connectSlots(*impl_, *j, def.body, def.connectedBody);
  j->hingeDef = def;
  if (def.autoConfigureConnectedAnchor) j->hingeDef.connectedAnchor = autoConnectedAnchor(*impl_, *j, def.anchor);
  // Identity frames are enough here, since addJoint ends in applyJoint, which sets the real ones.
  j->constraint = std::make_unique<btHingeConstraint>(rigidOf(*impl_, j->bodySlot), rigidOf(*impl_, j->connectedSlot),
                                                      btTransform::getIdentity(), btTransform::getIdentity(), false);
  return addJoint(*impl_, std::move(j));
}

void PhysicsWorld::updateJoint(JointId id, const ConfigurableJointDef& def) {
  impl_->checkNotStepping();
  HALVARO_CHECK(validate(def).empty(), "updateJoint: invalid ConfigurableJointDef: " + validate(def));
  JointRecord& j = impl_->joint(id);
  HALVARO_CHECK(!j.hinge, "updateJoint: not a configurable joint");
  // Taken before the definition is overwritten, to tell below whether the anchor moved.
  const Vec3 oldAnchor = j.configurable.anchor;
  const BodyId body = j.configurable.body, connected = j.configurable.connectedBody;
  j.configurable = def;
  // The constraint, the slots and the bodies' joint lists are tied to the original bodies, so the
  // handles in the new definition are ignored.
  j.configurable.body = body;
  j.configurable.connectedBody = connected;
  // The connected anchor is worked out afresh only when the anchor moved. Otherwise the one in def
  // counts, so a caller changing just a limit should start from the definition that
  // configurableJoint returns.
  if (def.autoConfigureConnectedAnchor && def.anchor != oldAnchor)
    j.configurable.connectedAnchor = autoConnectedAnchor(*impl_, j, def.anchor);
  impl_->applyJoint(j);
}

void PhysicsWorld::updateJoint(JointId id, const HingeJointDef& def) {
  impl_->checkNotStepping();
  HALVARO_CHECK(validate(def).empty(), "updateJoint: invalid HingeJointDef: " + validate(def));
  JointRecord& j = impl_->joint(id);
  HALVARO_CHECK(j.hinge, "updateJoint: not a hinge");
  const Vec3 oldAnchor = j.hingeDef.anchor, axis = j.hingeDef.axis;
  const BodyId body = j.hingeDef.body, connected = j.hingeDef.connectedBody;
  j.hingeDef = def;
  j.hingeDef.body = body;
  j.hingeDef.connectedBody = connected;
  // The axis is kept along with the bodies; the connected anchor follows the same rule as for
  // configurable joints.
  j.hingeDef.axis = axis;
  if (def.autoConfigureConnectedAnchor && def.anchor != oldAnchor)
    j.hingeDef.connectedAnchor = autoConnectedAnchor(*impl_, j, def.anchor);
  impl_->applyJoint(j);
}

void PhysicsWorld::destroyJoint(JointId id) {
  impl_->checkNotStepping();
  // Called for its check of the handle alone; the line below goes by slot index, which cannot tell
  // an old handle from a new one.
  impl_->joint(id);
  impl_->destroyJoint(id.index);
}

bool PhysicsWorld::isValid(JointId id) const { return impl_->joints.find(id) != nullptr; }

// The reference points into the joint's record: it shows later updates and ends with the joint.
const ConfigurableJointDef& PhysicsWorld::configurableJoint(JointId id) const {
  const JointRecord& j = impl_->joint(id);
  HALVARO_CHECK(!j.hinge, "configurableJoint: the joint is a hinge");
  return j.configurable;
}

const HingeJointDef& PhysicsWorld::hingeJoint(JointId id) const {
  const JointRecord& j = impl_->joint(id);
  HALVARO_CHECK(j.hinge, "hingeJoint: the joint is not a hinge");
  return j.hingeDef;
}

bool PhysicsWorld::isHinge(JointId id) const { return impl_->joint(id).hinge; }

float PhysicsWorld::hingeAngle(JointId id) const {
  const JointRecord& j = impl_->joint(id);
  HALVARO_CHECK(j.hinge, "hingeAngle: the joint is not a hinge");
  auto* c = static_cast<btHingeConstraint*>(j.constraint.get());
  // The angle comes from an arctangent and wraps at half a turn: a hinge turned by 190 degrees
  // reads -170.
  return c->getHingeAngle() / kRadPerDeg;
}

// Same axis and sign as the speed in prepareJoints, so the result can be compared directly with
// the motor's targetVelocity.
float PhysicsWorld::hingeVelocity(JointId id) const {
  const JointRecord& j = impl_->joint(id);
  HALVARO_CHECK(j.hinge, "hingeVelocity: the joint is not a hinge");
  auto* c = static_cast<btHingeConstraint*>(j.constraint.get());
  const btRigidBody& a = c->getRigidBodyA();
  const btRigidBody& b = c->getRigidBodyB();
  const btVector3 axis = a.getCenterOfMassTransform().getBasis() * c->getAFrame().getBasis().getColumn(2);
  return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis) / kRadPerDeg;
}

}  // namespace halvaro::physics
