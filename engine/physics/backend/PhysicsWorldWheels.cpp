// PhysicsWorld's wheels. Each step, before Bullet's: every wheel casts a ray down its
// suspension; a spring-damper pushes the body off the ground at the contact; then the
// tyres of one body are solved together (WheelSolver) and their impulses applied as
// forces at the contact points, with the reaction on a dynamic ground.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/backend/BulletConvert.h"
#include "engine/physics/backend/BulletLanes.h"
#include "engine/physics/backend/PhysicsWorld.h"
#include "engine/physics/backend/WorldImpl.h"
#include "engine/base/Check.h"

namespace halvaro::physics {

namespace {

constexpr float kRadPerDeg = 3.14159265358979f / 180.0f;
constexpr float kTwoPi = 6.28318530717959f;
constexpr float kMaxSpin = 300.0f;       // rad/s: a wheel spun in the air stops speeding up here
constexpr float kSlipSpeedFloor = 1.0f;  // m/s: slips are measured against at least this speed
constexpr int kTyrePasses = 8;

// A solid disc about its axle, half m r squared: 20 kg at a radius of 0.35 m gives 1.225 kg m².
float inertiaOf(const WheelDef& d) { return 0.5f * d.mass * d.radius * d.radius; }

struct WheelFrame {
  btVector3 top;      // suspension centre, world
  btVector3 up;       // along the suspension, up
  btMatrix3x3 steer;  // wheel axes with steering: X axle, Y up, Z forward
};

// Positive degrees turn the wheel's forward axis from +Z towards +X.
btMatrix3x3 steering(float degrees) { return btMatrix3x3(btQuaternion(btVector3(0, 1, 0), degrees * kRadPerDeg)); }

// `mountInBody`: toBt(w.def.mount); `steer`: steering(w.steerAngle).
WheelFrame frameOf(const btTransform& bodyFrame, const btTransform& mountInBody, const btMatrix3x3& steer,
                   const WheelRecord& w) {
  const btTransform mount = bodyFrame * mountInBody;
  WheelFrame f;
  // Centre and up axis come from the mount without steering, so steering turns the wheel but never
  // tilts or moves its suspension.
  f.top = mount * toBt(w.def.center);
  f.up = mount.getBasis().getColumn(1);
  f.steer = mount.getBasis() * steer;
  return f;
}

WheelFrame frameOf(const btTransform& bodyFrame, const WheelRecord& w) {
  return frameOf(bodyFrame, toBt(w.def.mount), steering(w.steerAngle), w);
}

// Compares bytes, not values: 0 and -0 count as different, which costs at most a needless rebuild,
// and a NaN equals itself. T must have no padding bytes.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// Only x, y and z count; Bullet's fourth float is filler and may differ between equal vectors.
bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }
bool sameBits(const btTransform& a, const btTransform& b) {
  for (int i = 0; i < 3; ++i)
    if (!sameBits(a.getBasis()[i], b.getBasis()[i])) return false;
  return sameBits(a.getOrigin(), b.getOrigin());
}

// Velocity of the body's material at world point p: that of the centre of mass plus the part from
// turning.
btVector3 velocityAt(const btRigidBody& r, const btVector3& p) {
  return r.getLinearVelocity() + r.getAngularVelocity().cross(p - r.getCenterOfMassPosition());
}

// The body as its tyres see it at the start of the step; a dynamic one with what gravity
// and its constant force add in this step.
ChassisState chassisOf(const BodyRecord& b, bool dynamic, float dt) {
  const btRigidBody& rigid = *b.rigid;
  ChassisState chassis;
  chassis.centerOfMass = rigid.getCenterOfMassPosition();
  chassis.inverseMass = rigid.getInvMass();
  chassis.inverseInertia = rigid.getInvInertiaTensorWorld();
  chassis.linearFactor = rigid.getLinearFactor();
  chassis.angularFactor = rigid.getAngularFactor();
  chassis.linearVelocity = rigid.getLinearVelocity();
  chassis.angularVelocity = rigid.getAngularVelocity();
  // Bullet adds these forces only in its own step, after the tyres are solved. Without them here a
  // tyre would answer a slope's pull one step late. Gravity alone gives about -0.196 m/s for 9.81
  // m/s² over 0.02 s; the linear factor drops frozen axes.
  if (dynamic)
    chassis.linearVelocity += (rigid.getGravity() + toBt(b.constantForce) * rigid.getInvMass()) * rigid.getLinearFactor() * dt;
  return chassis;
}

}  // namespace

// Runs body by body: all suspensions first, then one solve for the tyres that touch ground, then
// their forces. The forces gather in Bullet and take effect when it steps with the same dt.
void PhysicsWorld::Impl::stepWheels(float dt) {
  for (uint32_t slot = 0; slot < bodies.capacity(); ++slot) {
    BodyRecord* b = bodies.at(slot);
    if (!b || b->wheels.empty()) continue;
    const bool dynamic = b->type == BodyType::Dynamic;
    // Only dynamic bodies can sleep through this. One wheel with drive torque is enough to keep
    // its body awake, since a car at rest must be able to pull away.
    if (dynamic) {
      bool driven = false;
      for (uint32_t ws : b->wheels) driven = driven || wheels.at(ws)->driveTorque != 0;
      if (driven) b->rigid->activate();
      if (!b->rigid->isActive()) continue;  // asleep: the wheels keep what they had
    }
    const btTransform bodyFrame = bodyTransform(*b);
    // One copy for the whole body: touchGround adds each suspension's push to it, so the tyre
    // solve starts from the velocity that all the springs together leave.
    ChassisState chassis = chassisOf(*b, dynamic, dt);
    // Scratch lists reused from body to body. Entry i of tyres and entry i of tyreWheels belong
    // together, so both must be filled side by side.
    tyres.clear();
    tyreWheels.clear();
    for (uint32_t ws : b->wheels) {
      WheelRecord& w = *wheels.at(ws);
      TyreContact t;
      // False means no tyre to solve: the wheel is in the air or its body is not dynamic.
      if (!touchGround(slot, bodyFrame, w, chassis, dt, &t)) continue;
      tyres.push_back(t);
      tyreWheels.push_back(&w);
    }
    if (tyres.empty()) continue;
    // Solved as one set because the tyres push on the same chassis, so each impulse changes the
    // slip at the others.
    solveTyres(chassis, tyres, tyreWork, dt, kTyrePasses);
    applyTyreImpulses(*b, chassis, dt);
  }
}

bool PhysicsWorld::Impl::touchGround(uint32_t bodySlot, const btTransform& bodyFrame, WheelRecord& w,
                                     ChassisState& chassis, float dt, TyreContact* tyre) {
  BodyRecord& b = *bodies.at(bodySlot);
  btRigidBody& rigid = *b.rigid;
  const bool dynamic = b.type == BodyType::Dynamic;
  const WheelDef& d = w.def;
  const WheelFrame f = frameOf(bodyFrame, w);
  // From the suspension's top to the tread at full droop: 0.3 m of travel and a 0.35 m radius give
  // 0.65 m.
  const float reach = d.suspensionDistance + d.radius;
  const auto hit = cast(f.top, f.top - f.up * reach, d.layerMask, false, bodySlot, true);
  WheelState& s = w.state;
  // In the air the state starts afresh with the suspension fully out. The spin lives in the
  // record, not in the state, so it survives the reset, and advanceWheelSpin writes the rpm again.
  if (!hit) {
    s = WheelState{};
    s.extension = d.suspensionDistance;
    w.spin = dynamic ? freeSpin(w.spin, w.driveTorque, w.brakeTorque, inertiaOf(d), dt) : 0;
    return false;
  }
  const btVector3 point = toBt(hit->point), normal = toBt(hit->normal);
  const BodyRecord* ground = bodies.at(hit->body.index);
  // Slip and damping are measured against the ground's own motion, so a wheel standing on a moving
  // platform is carried along, not dragged.
  const btVector3 groundVelocity =
      ground->type == BodyType::Static ? btVector3(0, 0, 0) : velocityAt(*ground->rigid, point);
  s.grounded = true;
  s.groundBody = hit->body;
  s.contactPoint = hit->point;
  s.contactNormal = hit->normal;
  // A hit at 0.5 m with a radius of 0.35 m leaves 0.15 m of extension. Ground nearer than the
  // radius counts as fully compressed, not as negative.
  s.extension = std::clamp(hit->distance - d.radius, 0.0f, d.suspensionDistance);

  // Spring towards its relaxed length, damper against the suspension's speed.
  const float stretchSpeed = (velocityAt(rigid, f.top) - groundVelocity).dot(f.up);
  // With spring 35000, travel 0.3, target 0.5 and extension 0.1 the spring gives 35000 * (0.15 -
  // 0.1) = 1750 N. A damper of 4500 with the body rising at 0.2 m/s takes off 900, leaving 850 N.
  // The floor at zero keeps a stretched suspension from pulling the body down to the ground.
  const float force =
      std::max(0.0f, d.spring * (d.targetPosition * d.suspensionDistance - s.extension) - d.damper * stretchSpeed);
  s.suspensionForce = force;

  // The tyre's axes in the ground's plane.
  btVector3 forward = f.steer.getColumn(2);
  forward = (forward - normal * forward.dot(normal));
  // With the wheel's forward axis along the normal, nothing is left in the plane and normalizing
  // it would divide by zero; the unprojected axis stands in.
  if (forward.fuzzyZero()) forward = f.steer.getColumn(2);
  forward.normalize();
  const btVector3 side = normal.cross(forward).normalized();
  const btVector3 slipVelocity = velocityAt(rigid, point) - groundVelocity;
  const float groundSpeed = slipVelocity.dot(forward);
  // Near standstill a division by the true speed would blow the slip up. At 0.2 m/s with the tread
  // at 0.5 m/s the slip is 0.3, not 1.5; at 20 m/s with the tread at 21 it is 0.05.
  const float scale = std::max(std::fabs(groundSpeed), kSlipSpeedFloor);
  // Positive when the tread outruns the ground, as in driving; negative in braking. These slips
  // use the body's velocity from before this step's forces, so the order of the wheels does not
  // affect them.
  s.forwardSlip = (w.spin * d.radius - groundSpeed) / scale;
  s.sidewaysSlip = slipVelocity.dot(side) / scale;

  if (!dynamic) {  // carried along: it rolls with the ground
    w.spin = groundSpeed / d.radius;
    return false;
  }
  // The ground pushes back along its normal, at the contact: a free-rolling wheel on
  // a tilted chassis gives no push along the road.
  const btVector3 lift = normal * force;
  // The push is recorded twice on purpose: as a force for Bullet's coming step, and on the next
  // line as the impulse force * dt on the chassis copy that the tyre solve reads. Changing one
  // without the other would let the two disagree.
  rigid.applyForce(lift, point - chassis.centerOfMass);
  chassis.direction(point, normal).apply(chassis.linearVelocity, chassis.angularVelocity, force * dt);
  if (ground->type == BodyType::Dynamic) ground->rigid->applyForce(-lift, point - ground->rigid->getCenterOfMassPosition());

  TyreContact& t = *tyre;
  t.point = point;
  t.forward = forward;
  t.side = side;
  t.groundVelocity = groundVelocity;
  t.radius = d.radius;
  t.inertia = inertiaOf(d);
  t.spin = w.spin;
  t.driveTorque = w.driveTorque;
  t.brakeTorque = w.brakeTorque;
  // Grip is a coefficient from the curve times the load: 1.2 under 3000 N allows 3600 N. The
  // limits are forces, while the solver's results are impulses.
  t.forwardLimit = d.forwardFriction.gripLimit(s.forwardSlip) * force;
  t.sidewaysLimit = d.sidewaysFriction.gripLimit(s.sidewaysSlip) * force;
  // The curve's first rise (force per unit of slip) is the tyre's cornering stiffness.
  const FrictionCurve& curve = d.sidewaysFriction;
  // Under 3000 N, with an extremum of 1 at slip 0.2 and stiffness 1, the slope is 15000 N per unit
  // of slip.
  const float cornering = force * curve.extremumValue * curve.stiffness / curve.extremumSlip;
  // Side speed allowed per unit of side impulse. Sideways slip is side speed over forward speed,
  // so dividing by slope and dt turns the curve into this form: 10 m/s, 15000 N and 0.02 s give
  // about 0.033. It falls to zero at standstill, where the tyre holds sideways without creeping.
  // The test also avoids dividing by zero for an unloaded tyre.
  t.sidewaysCompliance = cornering > 0 ? std::fabs(groundSpeed) / (cornering * dt) : 0;
  return true;
}

void PhysicsWorld::Impl::applyTyreImpulses(BodyRecord& b, const ChassisState& chassis, float dt) {
  btRigidBody& rigid = *b.rigid;
  for (size_t i = 0; i < tyres.size(); ++i) {
    const TyreContact& t = tyres[i];
    WheelRecord& w = *tyreWheels[i];
    // Bullet multiplies a force by its step again, so the impulse is divided by dt first: 40 N s
    // over 0.02 s is 2000 N. This holds only if Bullet steps by the same dt.
    const btVector3 push = (t.forward * t.forwardImpulse + t.side * t.sidewaysImpulse) / dt;
    rigid.applyForce(push, t.point - chassis.centerOfMass);
    BodyRecord* ground = bodies.at(w.state.groundBody.index);
    if (ground->type == BodyType::Dynamic) {
      // A sleeping ground body would not move under the reaction, so it is woken before the force
      // is applied.
      ground->rigid->activate();
      ground->rigid->applyForce(-push, t.point - ground->rigid->getCenterOfMassPosition());
    }
    w.spin = std::clamp(static_cast<float>(t.newSpin), -kMaxSpin, kMaxSpin);
  }
}

// Covers every wheel in the pool, including those of sleeping bodies, which stepWheels passes
// over. It belongs after stepWheels, so that rpm and angle use the new spin: 10 rad/s reads as
// about 95.5 rpm.
void PhysicsWorld::Impl::advanceWheelSpin(float dt) {
  for (uint32_t i = 0; i < wheels.capacity(); ++i) {
    WheelRecord* w = wheels.at(i);
    if (!w) continue;
    w->state.rpm = w->spin * 60.0f / kTwoPi;
    // Kept within one turn either way, as a float that grew with the distance driven would lose
    // the fine steps of the angle.
    w->spinAngle = std::fmod(w->spinAngle + w->spin * dt, kTwoPi);
  }
}

// ---------------------------------------------------------------------------

WheelId PhysicsWorld::createWheel(const WheelDef& def) {
  impl_->checkNotStepping();
  HALVARO_CHECK(validate(def).empty(), "createWheel: invalid WheelDef: " + validate(def));
  BodyRecord& b = impl_->body(def.body);
  auto w = std::make_unique<WheelRecord>();
  w->def = def;
  w->bodySlot = def.body.index;
  // Until the first step the wheel shows at full droop, so wheelPose already has a usable
  // extension.
  w->state.extension = def.suspensionDistance;
  const WheelId id = impl_->wheels.add(std::move(w));
  // stepWheels finds the wheel only through its body's list, so the list and the pool must change
  // together.
  b.wheels.push_back(id.index);
  return id;
}

void PhysicsWorld::updateWheel(WheelId id, const WheelDef& def) {
  HALVARO_CHECK(validate(def).empty(), "updateWheel: invalid WheelDef: " + validate(def));
  WheelRecord& w = impl_->wheel(id);
  // The wheel stays in its original body's list, so the body handle in the new definition is
  // ignored. Spin, torques and steering live outside the definition and carry over.
  const BodyId body = w.def.body;
  w.def = def;
  w.def.body = body;
  wakeUp(body);
}

void PhysicsWorld::destroyWheel(WheelId id) {
  impl_->checkNotStepping();
  WheelRecord& w = impl_->wheel(id);
  std::vector<uint32_t>& list = impl_->bodies.at(w.bodySlot)->wheels;
  // Before the removal, as w and its body slot are gone with the record.
  list.erase(std::find(list.begin(), list.end(), id.index));
  impl_->wheels.remove(id.index);
}

bool PhysicsWorld::isValid(WheelId id) const { return impl_->wheels.find(id) != nullptr; }
const WheelDef& PhysicsWorld::wheelDef(WheelId id) const { return impl_->wheel(id).def; }

void PhysicsWorld::setWheelCenter(WheelId id, const Vec3& center) {
  WheelRecord& w = impl_->wheel(id);
  // Writing the same value again has no effect, so a caller may set its inputs every frame without
  // keeping a resting body awake. The setters below do the same.
  if (w.def.center == center) return;
  w.def.center = center;
  wakeUp(w.def.body);
}

void PhysicsWorld::setDriveTorque(WheelId id, float torque) {
  WheelRecord& w = impl_->wheel(id);
  if (w.driveTorque == torque) return;
  w.driveTorque = torque;
  // Also wakes the body when the torque falls to zero, a change that stepWheels would not wake it
  // for.
  wakeUp(w.def.body);
}

void PhysicsWorld::setBrakeTorque(WheelId id, float torque) {
  HALVARO_CHECK(torque >= 0, "setBrakeTorque: torque must be >= 0");
  WheelRecord& w = impl_->wheel(id);
  if (w.brakeTorque == torque) return;
  w.brakeTorque = torque;
  wakeUp(w.def.body);
}

void PhysicsWorld::setSteerAngle(WheelId id, float degrees) {
  WheelRecord& w = impl_->wheel(id);
  if (w.steerAngle == degrees) return;
  w.steerAngle = degrees;
  wakeUp(w.def.body);
}

float PhysicsWorld::driveTorque(WheelId id) const { return impl_->wheel(id).driveTorque; }
float PhysicsWorld::brakeTorque(WheelId id) const { return impl_->wheel(id).brakeTorque; }
float PhysicsWorld::steerAngle(WheelId id) const { return impl_->wheel(id).steerAngle; }
const WheelState& PhysicsWorld::wheelState(WheelId id) const { return impl_->wheel(id).state; }
float PhysicsWorld::rpm(WheelId id) const { return impl_->wheel(id).state.rpm; }
bool PhysicsWorld::isGrounded(WheelId id) const { return impl_->wheel(id).state.grounded; }

namespace {

// Takes in the seldom-changing parts of a wheel's pose (the body's Bullet offset, the
// mount, the steering) should they have moved: whether its last pose no longer holds.
bool poseStale(const WheelRecord& w, const BodyRecord& b) {
  // The parts are a cache that can be written through a const wheel. Each block refreshes one part
  // and clears same, which makes the later blocks refresh too; on first use, with made false, all
  // of them are filled.
  WheelRecord::PoseParts& k = w.poseParts;
  bool same = k.made;
  if (!same || !sameBits(k.bodyToBullet, b.bodyToBullet)) {
    k.bodyToBullet = b.bodyToBullet;
    k.bulletToBody = b.bodyToBullet.inverse();
    same = false;
  }
  if (!same || !sameBits(k.mountPose.position, w.def.mount.position) || !sameBits(k.mountPose.rotation, w.def.mount.rotation)) {
    k.mountPose = w.def.mount;
    k.mount = toBt(w.def.mount);
    same = false;
  }
  if (!same || !sameBits(k.steerAngle, w.steerAngle)) {
    k.steerAngle = w.steerAngle;
    k.steer = steering(w.steerAngle);
    same = false;
  }
  // These inputs change with nearly every step and are only compared here; makePose stores their
  // new values along with the pose.
  return !same || !sameBits(k.world, b.rigid->getWorldTransform()) || !sameBits(k.center, w.def.center) ||
         !sameBits(k.extension, w.state.extension) || !sameBits(k.spinAngle, w.spinAngle);
}

// The same sums as frameOf(bodyTransform(b), w) and the spin's after it, in lanes.
void makePose(const WheelRecord& w, const BodyRecord& b) {
  WheelRecord::PoseParts& k = w.poseParts;
  const btTransform& world = b.rigid->getWorldTransform();
  BodyRecord::WheelFrameCache& bf = b.wheelFrame;
  // The body's frame is cached on the body and shared by its wheels: with four wheels, the first
  // works it out and the other three reuse it. It reads k.bulletToBody, so poseStale must have run
  // for this wheel first.
  if (!bf.made || !sameBits(bf.world, world) || !sameBits(bf.bulletToBody, k.bulletToBody)) {
    bf.world = world;
    bf.bulletToBody = k.bulletToBody;
    const LaneRows worldBasis = rowsOf(world.getBasis());
    bf.basis = worldBasis * rowsOf(k.bulletToBody.getBasis());
    bf.columns = columnsOf(bf.basis);
    bf.origin = transformed(columnsOf(worldBasis), lanesOf(world.getOrigin()), lanesOf(k.bulletToBody.getOrigin()));
    bf.made = true;
  }
  const LaneRows mount = bf.basis * rowsOf(k.mount.getBasis());
  const LaneRows mountColumns = columnsOf(mount);
  const Lanes mountOrigin = transformed(bf.columns, bf.origin, lanesOf(k.mount.getOrigin()));
  const Vec3& c = w.def.center;
  const Lanes top = transformed(mountColumns, mountOrigin, lanesOf(c.x, c.y, c.z));
  // Row 1 of the columns is the mount's Y axis, the suspension's up, so the wheel's centre hangs
  // below the top by the extension.
  const Lanes center = top - mountColumns.row[1] * w.state.extension;
  // Order matters: the spin turns about the axle after steering, and the steering about the
  // mount's up axis. Swapped, the steering axis would roll with the wheel.
  const LaneRows rotation = mount * rowsOf(k.steer) * rowsOf(btQuaternion(btVector3(1, 0, 0), w.spinAngle));
  btQuaternion q;
  matrixOf(rotation).getRotation(q);
  // The keys are saved with the pose they produced; one left out would make poseStale report a
  // change on every call.
  k.world = world;
  k.center = w.def.center;
  k.extension = w.state.extension;
  k.spinAngle = w.spinAngle;
  k.pose = Pose{Vec3(center[0], center[1], center[2]), glm::normalize(toGlm(q))};
  k.made = true;
}

}  // namespace

Pose PhysicsWorld::wheelPose(WheelId id) const {
  // The whole answer again while every input has the bits it had (a frame without a step).
  const WheelRecord& w = impl_->wheel(id);
  const BodyRecord& b = *impl_->bodies.at(w.bodySlot);
  // poseStale has to come first even when a rebuild is certain, because it refreshes the mount,
  // steering and body offset that makePose reads.
  if (poseStale(w, b)) makePose(w, b);
  return w.poseParts.pose;
}

}  // namespace halvaro::physics
