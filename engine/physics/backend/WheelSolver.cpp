#include "engine/physics/backend/WheelSolver.h"

#include <algorithm>
#include <cmath>

namespace halvaro::physics {

namespace {

btScalar sign(btScalar v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Spin at the end of the step for a forward impulse p: the brake holds the wheel when
// it can, else turns against it with all its torque.
btScalar spinAfter(const TyreContact& t, btScalar spinStart, btScalar brakeLimit, btScalar p) {
  const btScalar holding = p * t.radius - t.inertia * spinStart;  // brake impulse that stops it
  if (std::fabs(holding) <= brakeLimit) return 0;
  return spinStart + (sign(holding) * brakeLimit - p * t.radius) / t.inertia;
}

// The forward impulse for one tyre, the chassis' speed along `forward` at the contact
// being `freeSpeed` without this tyre's own impulse.
btScalar forwardImpulse(const TyreContact& t, const TyreWork& w, btScalar freeSpeed) {
  // First: the wheel held still by its brake and the chassis stopped at the contact.
  btScalar p = std::clamp(-freeSpeed / w.forward.response, -w.forwardMax, w.forwardMax);
  const btScalar holding = p * t.radius - t.inertia * w.spinStart;
  if (std::fabs(holding) <= w.brakeLimit) return p;
  // Else the brake slips with all its torque, and the tyre rolls without slipping
  // (spin * radius = ground speed) as far as its grip allows.
  const btScalar brake = sign(holding) * w.brakeLimit;
  const btScalar r2i = t.radius * t.radius / t.inertia;
  p = (w.spinStart * t.radius + brake * t.radius / t.inertia - freeSpeed) / (r2i + w.forward.response);
  return std::clamp(p, -w.forwardMax, w.forwardMax);
}

}  // namespace

ChassisState::Direction ChassisState::direction(const btVector3& point, const btVector3& dir) const {
  Direction d;
  const btVector3 r = point - centerOfMass;
  const btVector3 j = dir * linearFactor;
  d.dv = j * inverseMass;
  d.dw = inverseInertia * (r.cross(j) * angularFactor);
  d.dir = dir;
  d.arm = r.cross(dir);
  d.response = std::max(d.dir.dot(d.dv) + d.arm.dot(d.dw), btScalar(1e-9));
  return d;
}

void solveTyres(ChassisState& chassis, std::vector<TyreContact>& tyres, std::vector<TyreWork>& work, btScalar dt,
                int passes) {
  work.resize(tyres.size());
  for (size_t i = 0; i < tyres.size(); ++i) {
    TyreContact& t = tyres[i];
    TyreWork& w = work[i];
    w.forward = chassis.direction(t.point, t.forward);
    w.side = chassis.direction(t.point, t.side);
    w.forwardGround = t.groundVelocity.dot(t.forward);
    w.sideGround = t.groundVelocity.dot(t.side);
    w.spinStart = t.spin + t.driveTorque * dt / t.inertia;
    w.brakeLimit = t.brakeTorque * dt;
    w.forwardMax = t.forwardLimit * dt;
    w.sidewaysMax = t.sidewaysLimit * dt;
    t.forwardImpulse = 0;
    t.sidewaysImpulse = 0;
  }
  btVector3& v = chassis.linearVelocity;
  btVector3& a = chassis.angularVelocity;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < tyres.size(); ++i) {
      TyreContact& t = tyres[i];
      const TyreWork& w = work[i];
      const btScalar oldForward = t.forwardImpulse, oldSideways = t.sidewaysImpulse;

      const btScalar forwardSpeed = w.forward.speed(v, a) - w.forwardGround;
      btScalar forward = forwardImpulse(t, w, forwardSpeed - oldForward * w.forward.response);
      w.forward.apply(v, a, forward - oldForward);

      const btScalar sideSpeed = w.side.speed(v, a) - w.sideGround;
      btScalar sideways = std::clamp(-(sideSpeed - oldSideways * w.side.response) / (w.side.response + t.sidewaysCompliance),
                                     -w.sidewaysMax, w.sidewaysMax);
      // Both together stay inside the friction ellipse.
      if (w.forwardMax > 0 && w.sidewaysMax > 0) {
        const btScalar x = forward / w.forwardMax, y = sideways / w.sidewaysMax;
        const btScalar q = x * x + y * y;
        if (q > 1) {
          const btScalar k = 1 / std::sqrt(q);
          w.forward.apply(v, a, forward * k - forward);
          forward *= k;
          sideways *= k;
        }
      } else if (w.sidewaysMax <= 0) {
        sideways = 0;
      }
      w.side.apply(v, a, sideways - oldSideways);
      t.forwardImpulse = forward;
      t.sidewaysImpulse = sideways;
    }
  }
  for (size_t i = 0; i < tyres.size(); ++i)
    tyres[i].newSpin = spinAfter(tyres[i], work[i].spinStart, work[i].brakeLimit, tyres[i].forwardImpulse);
}

btScalar freeSpin(btScalar spin, btScalar driveTorque, btScalar brakeTorque, btScalar inertia, btScalar dt) {
  const btScalar driven = spin + driveTorque * dt / inertia;
  const btScalar braking = brakeTorque * dt / inertia;
  return std::fabs(driven) <= braking ? 0 : driven - sign(driven) * braking;
}

}  // namespace halvaro::physics
