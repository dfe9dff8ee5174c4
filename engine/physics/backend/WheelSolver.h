// The tyre part of our wheel model: given a chassis' predicted velocity and the wheels
// that touch ground, finds each tyre's forward and sideways impulse and each wheel's
// spin for one step (internal to the physics layer).
//
// Along its rolling direction every tyre grips (takes whatever impulse stops it slipping)
// up to its grip limit times its load; a braked wheel is held still while its brake
// torque suffices, else it turns against the brake. Sideways a rolling tyre gives a
// little, as real ones do, so that a tandem axle shares a turn instead of fighting it.
// The tyres are solved one after another, a few passes, each pass seeing the chassis as
// the others left it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace halvaro::physics {

// The chassis as the solver sees it: velocities after this step's known forces.
struct ChassisState {
  btVector3 linearVelocity{0, 0, 0};   // m/s of the centre of mass
  btVector3 angularVelocity{0, 0, 0};  // rad/s
  btVector3 centerOfMass{0, 0, 0};     // world
  btScalar inverseMass = 0;
  btMatrix3x3 inverseInertia = btMatrix3x3::getIdentity();  // world
  btVector3 linearFactor{1, 1, 1};
  btVector3 angularFactor{1, 1, 1};

  // How an impulse along `dir` at a world point changes the chassis, precomputed.
  struct Direction {
    btVector3 dir, arm;  // the direction, and (point - centre) x direction
    btVector3 dv, dw;    // velocity changes per N·s
    btScalar response;   // speed change along dir at the point per N·s
    btScalar speed(const btVector3& v, const btVector3& w) const { return dir.dot(v) + arm.dot(w); }
    void apply(btVector3& v, btVector3& w, btScalar impulse) const {
      v += dv * impulse;
      w += dw * impulse;
    }
  };
  // As Bullet applies an impulse at a point, with the body's linear and angular factors.
  Direction direction(const btVector3& point, const btVector3& dir) const;
};

struct TyreContact {
  // In
  btVector3 point{0, 0, 0};           // world contact point
  btVector3 forward{0, 0, 1};         // unit, rolling direction in the contact plane
  btVector3 side{1, 0, 0};            // unit, in the contact plane, across the tyre
  btVector3 groundVelocity{0, 0, 0};  // m/s of the ground at the point
  btScalar radius = 0.5f;             // m
  btScalar inertia = 1;               // kg·m² about the axle
  btScalar spin = 0;                  // rad/s at the start of the step, forward positive
  btScalar driveTorque = 0;           // N·m
  btScalar brakeTorque = 0;           // N·m, >= 0
  btScalar forwardLimit = 0;          // N: grip limit times load
  btScalar sidewaysLimit = 0;         // N
  // Sideways speed (m/s) that each N·s of sideways impulse leaves: the tyre's give in a
  // turn. It grows with rolling speed, so a standing tyre does not creep sideways.
  btScalar sidewaysCompliance = 0;
  // Out
  btScalar forwardImpulse = 0;   // N·s on the chassis along `forward`
  btScalar sidewaysImpulse = 0;  // N·s on the chassis along `side`
  btScalar newSpin = 0;          // rad/s at the end of the step
};

// Per-tyre scratch of solveTyres, kept by the caller so that a step allocates nothing.
struct TyreWork {
  ChassisState::Direction forward, side;
  btScalar forwardGround = 0, sideGround = 0;  // the ground's speed along each
  btScalar spinStart = 0;   // rad/s after this step's drive torque
  btScalar brakeLimit = 0;  // N·m·s the brake can give this step
  btScalar forwardMax = 0, sidewaysMax = 0;  // N·s
};

// Updates `chassis` by the tyres' impulses; fills the outputs of `tyres`.
void solveTyres(ChassisState& chassis, std::vector<TyreContact>& tyres, std::vector<TyreWork>& work, btScalar dt,
                int passes);

// A wheel off the ground: drive speeds it up, the brake slows it down to a stop.
btScalar freeSpin(btScalar spin, btScalar driveTorque, btScalar brakeTorque, btScalar inertia, btScalar dt);

}  // namespace halvaro::physics
