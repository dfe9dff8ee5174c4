// The fixed step of a level-like world through our physics layer, the same world
// built straight on Bullet (its own ray-cast vehicle for the wheels), and the same world
// as a scene of physics components stepped by its PhysicsWorld, in one run.
//
// The world: a ground, a 12 t six-wheeled crane carrier and a 7 t six-wheeled tractor
// driving circles, a 6 t six-wheeled trailer on a joint behind the tractor, a 2 t load
// swinging on a rope joint, and 30 loose crates. BM_PhysicsStepRatio steps the worlds
// in turn and reports ours / bare (and the scene's / bare).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/backend/Backend.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace {

using namespace halvaro::physics;
using Clock = std::chrono::steady_clock;

constexpr float kDt = 0.02f;  // the engine's fixed step
constexpr float kSettleSeconds = 2.0f;
constexpr float kTargetSpeed = 5.0f;  // m/s the drivers hold

// Sizes are half edges, as Bullet's box shapes take them; the scene builder doubles them, since
// its colliders are given full edges. The offset is measured from the machine's origin.
struct Box {
  Vec3 halfExtents;
  Vec3 offset;
};

// A six-wheeled machine: its boxes, mass, axles and the wheels' settings.
struct MachineLayout {
  // The machine's origin, not its centre of mass: all three builders put the centre of mass 0.3 m
  // below it.
  Vec3 position;
  float mass;
  std::vector<Box> boxes;
  // Wheels are created axle by axle, at -x and then +x, so the first entry here becomes wheels 0
  // and 1, the pair that steers. It must hold at least one axle.
  std::vector<float> axleZ;
  bool driven;
  float steer;  // degrees on the first axle
  float wheelRadius = 0.55f;
  float track = 2.2f;
  float mountY = -0.55f;
  // Each of the six wheels carries a sixth of the weight. For the 12000 kg carrier that is 19620
  // N, and 19620 / 0.07 gives about 280300 N/m.
  float spring() const { return mass * 9.81f / 6 / 0.07f; }  // sags 7 cm
  // 40% of critical damping, 2 * sqrt(k * m), for the sixth of the mass above one wheel. The
  // carrier gets about 0.8 * sqrt(280286 * 2000) = 18900 N s/m.
  float damper() const { return 0.4f * 2 * std::sqrt(spring() * mass / 6); }
};

MachineLayout carrier() {
  return {{0, 1.3f, -31}, 12000, {{{1.25f, 0.6f, 4.5f}, {0, 0, 0}}, {{1.2f, 0.7f, 0.8f}, {0, 1.3f, 3.4f}},
                                  {{1.1f, 0.8f, 1.6f}, {0, 1.4f, -2.0f}}},
          {3.2f, -1.6f, -3.0f}, true, 10};
}
MachineLayout tractor() {
  return {{-80, 1.3f, -25}, 7000, {{{1.25f, 0.6f, 3.5f}, {0, 0, 0}}, {{1.2f, 0.9f, 0.9f}, {0, 1.5f, 2.4f}}},
          {2.6f, -1.2f, -2.6f}, true, 12};
}
// Starts 9.5 m behind the tractor on the same x, so that the coupling point at z = 5.2 in its own
// frame falls at world z = -29.3, just behind the tractor's main box. It has no drive and no
// steering and is pulled through the joint alone.
MachineLayout trailer() {
  return {{-80, 1.6f, -34.5f}, 6000, {{{1.25f, 0.5f, 6.0f}, {0, 0.3f, 0}}, {{0.3f, 0.6f, 0.3f}, {0, -0.6f, 4.5f}}},
          {-2.5f, -3.9f, -5.3f}, false, 0};
}

const Vec3 kRopeTop{0, 14, 80};
constexpr float kRopeLength = 6.0f;

// Six crates along x, three rows along z, then the next layer up. Crate 20 gives 20 % 6 = 2, 20 /
// 18 = 1 and (20 / 6) % 3 = 0, so it starts at (60, 1.55, 50). Thirty crates make a full layer of
// 18 and 12 on top, which begin 5 cm above those below and drop onto them.
Vec3 cratePosition(int i) { return {55.0f + 2.5f * (i % 6), 0.5f + 1.05f * (i / 18), 50.0f + 2.5f * ((i / 6) % 3)}; }

// ---------------------------------------------------------------------------
// Our layer

struct OurLevel {
  halvaro::physics::PhysicsWorld world;
  struct Machine {
    BodyId body;
    std::vector<WheelId> wheels;
    MachineLayout layout;
  };
  std::vector<Machine> machines;

  // Wheel mounts and boxes are given from the machine's origin and the lowered centre of mass is
  // passed separately, so nothing needs shifting here, unlike in the bare Bullet version.
  Machine addMachine(const MachineLayout& s) {
    BodyDef def;
    def.pose.position = s.position;
    def.mass = s.mass;
    def.centerOfMass = Vec3(0, -0.3f, 0);
    for (const Box& b : s.boxes) def.shapes.push_back(ShapeDef::box(b.halfExtents, Pose{b.offset}));
    Machine m{world.createBody(def), {}, s};
    for (float z : s.axleZ) {
      for (float side : {-1.0f, 1.0f}) {
        WheelDef w;
        w.body = m.body;
        w.mount.position = {side * s.track * 0.5f, s.mountY, z};
        w.radius = s.wheelRadius;
        w.mass = 80;
        w.spring = s.spring();
        w.damper = s.damper();
        m.wheels.push_back(world.createWheel(w));
      }
    }
    // Wheels 0 and 1 are the two ends of the first axle, because the loop above adds both sides of
    // an axle before moving to the next.
    world.setSteerAngle(m.wheels[0], s.steer);
    world.setSteerAngle(m.wheels[1], s.steer);
    return m;
  }

  OurLevel() {
    BodyDef ground;
    ground.type = BodyType::Static;
    // The box is 1 m thick and centred at y = -0.5, which puts its upper face at y = 0, the level
    // that the other heights count from.
    ground.shapes.push_back(ShapeDef::box({300, 0.5f, 300}, Pose{{0, -0.5f, 0}}));
    world.createBody(ground);
    // The order is relied on below and must match the bare version: index 0 is the carrier, 1 the
    // tractor and 2 the trailer. The coupling picks its two bodies by these indices.
    machines.push_back(addMachine(carrier()));
    machines.push_back(addMachine(tractor()));
    machines.push_back(addMachine(trailer()));

    ConfigurableJointDef coupling;  // fifth wheel: turns about the vertical only
    coupling.body = machines[2].body;
    coupling.connectedBody = machines[1].body;
    coupling.anchor = {0, -0.2f, 5.2f};
    coupling.linearMotion = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
    coupling.angularMotion = {JointMotion::Limited, JointMotion::Limited, JointMotion::Limited};
    // Index 1 is the y axis, in degrees. The bare version sets the same range in radians.
    coupling.angularLimits[1] = {-100, 100};
    world.createJoint(coupling);

    BodyDef load;
    load.mass = 2000;
    // Starts 1.5 m to the side so that the load swings. Its attachment point, 0.5 m above its
    // centre, is then 1.5 m across and 5.5 m below the rope's top, 5.70 m away and so within the 6
    // m limit.
    load.pose.position = kRopeTop + Vec3(1.5f, -kRopeLength, 0);
    load.shapes.push_back(ShapeDef::box({1, 0.5f, 1}));
    const BodyId hung = world.createBody(load);
    ConfigurableJointDef rope;
    rope.body = hung;
    rope.anchor = {0, 0.5f, 0};
    // The rope has no connected body, so its upper end is given outright as a point in the world
    // instead of being derived from where the load starts.
    rope.autoConfigureConnectedAnchor = false;
    rope.connectedAnchor = kRopeTop;
    // Only the y distance may vary, up to the rope's length. The load still swings because it may
    // tilt about x and z; the y rotation is locked so that it does not spin.
    rope.linearMotion = {JointMotion::Locked, JointMotion::Limited, JointMotion::Locked};
    rope.angularMotion = {JointMotion::Free, JointMotion::Locked, JointMotion::Free};
    rope.linearLimit.limit = kRopeLength;
    world.createJoint(rope);

    for (int i = 0; i < 30; ++i) {
      BodyDef crate;
      crate.mass = 200;
      crate.pose.position = cratePosition(i);
      crate.shapes.push_back(ShapeDef::box({0.5f, 0.5f, 0.5f}));
      world.createBody(crate);
    }
  }

  void step() {
    for (const Machine& m : machines) {
      if (!m.layout.driven) continue;
      // Only the part of the velocity along the machine's forward axis (+z) counts, so sideways
      // sliding does not affect the driver.
      const float speed = glm::dot(world.velocity(m.body), world.pose(m.body).rotation * Vec3(0, 0, 1));
      // A proportional driver, in N m per wheel. At 4.2 m/s it asks for 2000 * 0.8 = 1600; below
      // 3.5 m/s or above 6.5 m/s it is held at the 3000 limit. All three worlds use the same rule,
      // so that their machines are driven alike.
      const float torque = std::clamp(2000.0f * (kTargetSpeed - speed), -3000.0f, 3000.0f);
      for (WheelId w : m.wheels) world.setDriveTorque(w, torque);
    }
    world.step(kDt);
  }
};

// ---------------------------------------------------------------------------
// Bare Bullet

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }

// The member order matters. The world keeps pointers to the four parts declared before it, so they
// must be built first and destroyed last. Shapes, bodies, joints and vehicles are owned by the
// vectors here; Bullet only refers to them.
struct BareLevel {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  btDefaultVehicleRaycaster raycaster{&world};
  struct Machine {
    btRigidBody* body;
    std::unique_ptr<btRaycastVehicle> vehicle;
    MachineLayout layout;
  };
  std::vector<Machine> machines;

  // A mass of 0 makes a static body, which needs no inertia. The returned pointer stays valid when
  // the vector grows, because the vector moves the owning pointers and not the bodies.
  btRigidBody* addBody(btCollisionShape* shape, float mass, const btTransform& t) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = t;
    // Bullet's own thresholds are 0.8 and 1.0. These lower ones let bodies fall asleep only when
    // they are almost at rest.
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  // Builds a shape, keeps it for the life of the level and returns it with its own type. Bodies
  // and compound shapes do not own their shapes, so each one must come through here.
  template <class T, class... A>
  T* shape(A&&... args) {
    shapes.push_back(std::make_unique<T>(std::forward<A>(args)...));
    return static_cast<T*>(shapes.back().get());
  }

  void addMachine(const MachineLayout& s) {
    // Bullet puts a body's origin at its centre of mass. The body is therefore placed at position
    // + com, and boxes, wheels and joint frames are shifted by -com. For the carrier the body sits
    // at y = 1.0 and its main box 0.3 above that, back at 1.3.
    const btVector3 com(0, -0.3f, 0);
    auto* compound = shape<btCompoundShape>();
    for (const Box& b : s.boxes)
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(b.offset) - com), shape<btBoxShape>(bt(b.halfExtents)));
    btRigidBody* body = addBody(compound, s.mass, btTransform(btQuaternion::getIdentity(), bt(s.position) + com));
    // Setting an engine force does not wake a sleeping body, so a machine that fell asleep would
    // stay where it is.
    body->setActivationState(DISABLE_DEACTIVATION);
    Machine m{body, std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), body, &raycaster), s};
    // Right is x, up is y and forward is z. Bullet's vehicle otherwise takes z as up, and both the
    // speed reading and the wheel forces depend on these axes.
    m.vehicle->setCoordinateSystem(0, 1, 2);
    btRaycastVehicle::btVehicleTuning tuning;
    // Bullet multiplies by the chassis mass again when it computes the force. The quotient is the
    // same for every machine: 9.81 / 6 / 0.07 = 23.4.
    tuning.m_suspensionStiffness = s.spring() / s.mass;  // Bullet's are per kilogram of chassis
    tuning.m_suspensionDamping = s.damper() / s.mass;
    tuning.m_suspensionCompression = s.damper() / s.mass;
    tuning.m_maxSuspensionTravelCm = 30;
    // The default limit of 6000 N is below the static load on a wheel of each machine (9810 N for
    // the trailer, 19620 N for the carrier), so the chassis would sink.
    tuning.m_maxSuspensionForce = 1e6f;
    tuning.m_frictionSlip = 1.0f;
    // Same order as in the other two worlds. The hub hangs 0.15 m below its mount at rest length:
    // the carrier's mount is at y = 0.75, so a wheel of radius 0.55 starts 5 cm above the ground.
    // The last argument marks the first axle's wheels as front wheels; comparing floats exactly
    // works because z is a copy of that same entry.
    for (float z : s.axleZ)
      for (float side : {-1.0f, 1.0f})
        m.vehicle->addWheel(btVector3(side * s.track * 0.5f, s.mountY, z) - com, btVector3(0, -1, 0),
                            btVector3(-1, 0, 0), 0.15f, s.wheelRadius, tuning, z == s.axleZ[0]);
    m.vehicle->setSteeringValue(s.steer * SIMD_RADS_PER_DEG, 0);
    m.vehicle->setSteeringValue(s.steer * SIMD_RADS_PER_DEG, 1);
    // The world now updates the vehicle within each step. It keeps the raw pointer, which stays
    // valid when the Machine is moved into the vector, as only the owning pointer moves.
    world.addVehicle(m.vehicle.get());
    machines.push_back(std::move(m));
  }

  BareLevel() {
    // Bullet starts with 10 m/s² instead of 9.81, which would load the springs differently from
    // the figures they were sized with.
    world.setGravity(btVector3(0, -9.81f, 0));
    addBody(shape<btBoxShape>(btVector3(300, 0.5f, 300)), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    addMachine(carrier());
    addMachine(tractor());
    addMachine(trailer());
    const btVector3 com(0, -0.3f, 0);

    btRigidBody& trailerBody = *machines[2].body;
    btRigidBody& tractorBody = *machines[1].body;
    const btVector3 hitch = btVector3(0, -0.2f, 5.2f) - com;  // in the trailer's frame
    // The trailer's hitch is carried into the world and then into the tractor's frame, so the
    // joint starts without error. It lies at (-80, 1.4, -29.3), which is (0, 0.4, -4.3) from the
    // tractor's centre of mass.
    const btVector3 hitchWorld = trailerBody.getCenterOfMassTransform() * hitch;
    // The middle axis of a rotation order can only cover ±90 degrees. RO_YXZ puts x there, which
    // leaves y free to reach the ±100 degrees set below.
    auto coupling = std::make_unique<btGeneric6DofSpring2Constraint>(
        trailerBody, tractorBody, btTransform(btQuaternion::getIdentity(), hitch),
        btTransform(btQuaternion::getIdentity(), tractorBody.getCenterOfMassTransform().inverse() * hitchWorld), RO_YXZ);
    // Equal lower and upper limits lock an axis. Indices 0 to 2 are the linear axes and 3 to 5 the
    // angular ones.
    for (int i = 0; i < 3; ++i) coupling->setLimit(i, 0, 0);
    coupling->setLimit(3, 0, 0);
    coupling->setLimit(4, -100 * SIMD_RADS_PER_DEG, 100 * SIMD_RADS_PER_DEG);
    coupling->setLimit(5, 0, 0);
    // True turns off collisions between the two linked bodies. Their main boxes meet at z = -28.5
    // and overlap in height, so they would block each other as soon as the tractor turned.
    world.addConstraint(coupling.get(), true);
    joints.push_back(std::move(coupling));

    btRigidBody* load = addBody(shape<btBoxShape>(btVector3(1, 0.5f, 1)), 2000,
                                btTransform(btQuaternion::getIdentity(), bt(kRopeTop + Vec3(1.5f, -kRopeLength, 0))));
    auto rope = std::make_unique<btGeneric6DofSpring2Constraint>(
        *load, btTypedConstraint::getFixedBody(), btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)),
        btTransform(btQuaternion::getIdentity(), bt(kRopeTop)), RO_XYZ);
    rope->setLimit(0, 0, 0);
    rope->setLimit(1, -kRopeLength, kRopeLength);
    rope->setLimit(2, 0, 0);
    // A lower limit above the upper one leaves the axis free in Bullet, here the tilt about x and,
    // below, about z.
    rope->setLimit(3, 1, -1);
    rope->setLimit(4, 0, 0);
    rope->setLimit(5, 1, -1);
    world.addConstraint(rope.get());
    joints.push_back(std::move(rope));

    // All 30 crates share this one shape.
    auto* crate = shape<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    for (int i = 0; i < 30; ++i) addBody(crate, 200, btTransform(btQuaternion::getIdentity(), bt(cratePosition(i))));
  }

  // Everything is taken out of the world before the vectors free it, since they are destroyed
  // before the world is. Joints go before the bodies that they refer to.
  ~BareLevel() {
    for (auto& m : machines) world.removeVehicle(m.vehicle.get());
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  void step() {
    for (Machine& m : machines) {
      if (!m.layout.driven) continue;
      const float speed = m.vehicle->getCurrentSpeedKmHour() / 3.6f;
      const float torque = std::clamp(2000.0f * (kTargetSpeed - speed), -3000.0f, 3000.0f);
      // Bullet takes a force at the tyre's contact instead of a torque, hence the division by the
      // radius: 3000 N m at 0.55 m is about 5450 N.
      for (int w = 0; w < m.vehicle->getNumWheels(); ++w) m.vehicle->applyEngineForce(torque / m.layout.wheelRadius, w);
    }
    // With 0 substeps Bullet advances once by exactly the time given, with no accumulator and no
    // interpolation, so each call costs one full step.
    world.stepSimulation(kDt, 0, kDt);
  }
};

// ---------------------------------------------------------------------------
// The same world as a scene of components

std::string json(const Vec3& v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Writes the boxes and wheels as child objects and the body on the parent. `extra` adds further
// components to the parent and must begin with its own comma. At least one box is needed, because
// each wheel entry starts with a comma.
std::string machineObject(const std::string& name, const MachineLayout& s, const std::string& extra) {
  std::string children;
  for (const Box& b : s.boxes)
    children += std::string(children.empty() ? "" : ", ") + R"({ "name": "Part", "position": )" + json(b.offset) +
                R"(, "components": [ { "type": "BoxCollider", "size": )" + json(2.0f * b.halfExtents) + " } ] }";
  for (float z : s.axleZ)
    for (float side : {-1.0f, 1.0f})
      children += R"(, { "name": "Wheel", "position": )" + json({side * s.track * 0.5f, s.mountY, z}) +
                  R"(, "components": [ { "type": "WheelCollider", "radius": )" + std::to_string(s.wheelRadius) +
                  R"(, "mass": 80, "suspensionSpring": { "spring": )" + std::to_string(s.spring()) +
                  R"(, "damper": )" + std::to_string(s.damper()) + R"(, "targetPosition": 0.5 }, "steerAngle": )" +
                  std::to_string(z == s.axleZ[0] ? s.steer : 0.0f) + " } ] }";
  return R"({ "name": ")" + name + R"(", "position": )" + json(s.position) +
         R"(, "components": [ { "type": "PhysicsBody", "mass": )" + std::to_string(s.mass) +
         R"(, "centerOfMass": [0, -0.3, 0] })" + extra + " ], \"children\": [ " + children + " ] }";
}

std::string levelScene() {
  // Full edges here, so this is the same 600 by 1 by 600 m ground as the half extents of the other
  // worlds. It has a collider but no PhysicsBody.
  std::string objects = R"({ "name": "Ground", "position": [0, -0.5, 0],
                             "components": [ { "type": "BoxCollider", "size": [600, 1, 600] } ] })";
  objects += ", " + machineObject("Carrier", carrier(), "");
  objects += ", " + machineObject("Tractor", tractor(), "");
  // The joint finds its other body by name, so "Tractor" must match the name given to the object
  // above.
  objects += ", " + machineObject("Trailer", trailer(), R"(, { "type": "ConfigurableJoint", "connectedBody": "Tractor",
      "anchor": [0, -0.2, 5.2], "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
      "angularXMotion": "Limited", "angularYMotion": "Limited", "angularZMotion": "Limited",
      "angularYLimit": { "limit": 100 } })");
  objects += R"(, { "name": "Load", "position": )" + json(kRopeTop + Vec3(1.5f, -kRopeLength, 0)) + R"(,
      "components": [ { "type": "PhysicsBody", "mass": 2000 }, { "type": "BoxCollider", "size": [2, 1, 2] },
                      { "type": "ConfigurableJoint", "anchor": [0, 0.5, 0], "autoConfigureConnectedAnchor": false,
                        "connectedAnchor": )" + json(kRopeTop) + R"(, "xMotion": "Locked", "yMotion": "Limited",
                        "zMotion": "Locked", "angularYMotion": "Locked", "linearLimit": { "limit": )" +
             std::to_string(kRopeLength) + " } } ] }";
  for (int i = 0; i < 30; ++i)
    objects += R"(, { "name": "Crate", "position": )" + json(cratePosition(i)) +
               R"(, "components": [ { "type": "PhysicsBody", "mass": 200 }, { "type": "BoxCollider" } ] })";
  return R"({ "objects": [ )" + objects + " ] }";
}

struct SceneLevel {
  // Declared before the engine that is built from it, so it is destroyed after the engine.
  halvaro::ComponentRegistry registry;
  std::unique_ptr<halvaro::Engine> engine;
  halvaro::PhysicsWorld* physics = nullptr;
  // The driven bodies with their wheels, looked up once so that the timed step does no searching.
  // The pointers belong to the engine's scene and hold only as long as it stays loaded.
  std::vector<std::pair<halvaro::PhysicsBody*, std::vector<halvaro::WheelCollider*>>> drivers;

  // The order is needed: component types are registered before the engine is made, the physics
  // system is added before the scene is loaded, and one frame is run before bodies and wheels are
  // used.
  SceneLevel() {
    halvaro::registerPhysicsComponents(registry);
    engine = std::make_unique<halvaro::Engine>(halvaro::EngineSettings{}, registry);
    halvaro::addPhysicsSystem(*engine);
    std::string error;
    if (!engine->loadSceneText("bench.json", levelScene(), &error)) std::abort();
    engine->runFrame(kDt);  // the components start running
    physics = engine->scene()->system<halvaro::PhysicsWorld>();
    for (const char* name : {"Carrier", "Tractor"}) {
      halvaro::Object* o = engine->scene()->find(name);
      auto& d = drivers.emplace_back(o->getComponent<halvaro::PhysicsBody>(), std::vector<halvaro::WheelCollider*>{});
      // The boxes are children too, so only those with a WheelCollider are taken.
      for (halvaro::Object* child : o->children())
        if (auto* w = child->getComponent<halvaro::WheelCollider>()) d.second.push_back(w);
    }
  }

  void step() {
    for (auto& [body, wheels] : drivers) {
      const float speed = glm::dot(body->velocity(), body->object().forward());
      const float torque = std::clamp(2000.0f * (kTargetSpeed - speed), -3000.0f, 3000.0f);
      for (halvaro::WheelCollider* w : wheels) w->motorTorque = torque;
    }
    // Steps the physics system directly instead of running an engine frame, so the time holds none
    // of the frame's other work.
    physics->fixedStep(kDt);
  }
};

template <class Level>
void settle(Level& level) {
  // 2.0 / 0.02 = 100 steps, run outside the timed loop, so that the drop onto the springs and the
  // machines' start are mostly over before measuring.
  for (int i = 0; i < static_cast<int>(kSettleSeconds / kDt); ++i) level.step();
}

void BM_PhysicsStepOurs(benchmark::State& state) {
  OurLevel level;
  settle(level);
  for (auto _ : state) level.step();
}
BENCHMARK(BM_PhysicsStepOurs)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBareBullet(benchmark::State& state) {
  BareLevel level;
  settle(level);
  for (auto _ : state) level.step();
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepScene(benchmark::State& state) {
  SceneLevel level;
  settle(level);
  for (auto _ : state) level.step();
}
BENCHMARK(BM_PhysicsStepScene)->Unit(benchmark::kMicrosecond);

// The worlds stepped in turn, each step timed on its own: the ratios of their means.
void BM_PhysicsStepRatio(benchmark::State& state) {
  OurLevel ours;
  BareLevel bare;
  SceneLevel scene;
  settle(ours);
  settle(bare);
  settle(scene);
  double oursSeconds = 0, bareSeconds = 0, sceneSeconds = 0;
  // One step of each world per iteration, so a slow spell of the machine falls on all three and
  // largely cancels in the ratios.
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours.step();
    const auto t1 = Clock::now();
    bare.step();
    const auto t2 = Clock::now();
    scene.step();
    const auto t3 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    sceneSeconds += std::chrono::duration<double>(t3 - t2).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = 1e6 * oursSeconds / n;
  state.counters["bare_us"] = 1e6 * bareSeconds / n;
  state.counters["scene_us"] = 1e6 * sceneSeconds / n;
  // Each sum covers the same number of steps, so the quotient of the sums is also that of the
  // means.
  state.counters["ratio"] = oursSeconds / bareSeconds;
  state.counters["scene_ratio"] = sceneSeconds / bareSeconds;
}
BENCHMARK(BM_PhysicsStepRatio)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// N loose crates dropped in stacks of three onto a ground: a step while they fall,
// land and settle. The world is built again every kCrateSteps steps.
constexpr int kCrateSteps = 100;

struct CratePile {
  halvaro::physics::PhysicsWorld world;
  explicit CratePile(int n) {
    BodyDef ground;
    ground.type = BodyType::Static;
    ground.shapes.push_back(ShapeDef::box({300, 0.5f, 300}, Pose{{0, -0.5f, 0}}));
    world.createBody(ground);
    // The smallest square of columns that holds all stacks of three: 30 crates make 10 stacks and
    // a side of 4, 3000 make 1000 stacks and a side of 32. Dividing by 3.0 keeps the fraction when
    // n is not a multiple of three.
    const int side = static_cast<int>(std::ceil(std::sqrt(n / 3.0)));
    for (int i = 0; i < n; ++i) {
      BodyDef crate;
      crate.mass = 200;
      const int column = i / 3;
      // Crate 7 of 30 is in column 2 at height index 1, so it starts at (3.0, 1.7, 0). The 1 m
      // crates begin with 0.1 m of air under each, so every one falls and lands.
      crate.pose.position = {1.5f * (column % side), 0.6f + 1.1f * (i % 3), 1.5f * (column / side)};
      crate.shapes.push_back(ShapeDef::box({0.5f, 0.5f, 0.5f}));
      world.createBody(crate);
    }
  }
};

void BM_PhysicsCrates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto pile = std::make_unique<CratePile>(n);
  int steps = 0;
  for (auto _ : state) {
    // The first pile is replaced after 99 steps and later ones after 100, about 2 s of simulated
    // time, so that the falling and landing keep recurring. Building the new pile and freeing the
    // old one are kept out of the timing.
    if (++steps % kCrateSteps == 0) {
      state.PauseTiming();
      pile = std::make_unique<CratePile>(n);
      state.ResumeTiming();
    }
    pile->world.step(kDt);
  }
  // Reports crates stepped per second, which makes the three pile sizes comparable.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PhysicsCrates)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
