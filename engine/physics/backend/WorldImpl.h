// The inside of PhysicsWorld: Bullet's world and our records of bodies, joints and
// wheels, kept in slots addressed by handles (internal to the physics layer).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/backend/BulletLanes.h"
#include "engine/physics/backend/BulletShapes.h"
#include "engine/physics/backend/ContactTracker.h"
#include "engine/physics/backend/PhysicsWorld.h"
#include "engine/physics/backend/WheelSolver.h"
#include "engine/base/Check.h"

namespace halvaro::physics {

// Slots with generations; freed slots are reused last-freed first, so the same calls
// give the same handles on every run.
template <class T, class Id>
class SlotArray {
 public:
  Id add(std::unique_ptr<T> item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back({});
    }
    slots_[index].item = std::move(item);
    return Id{index, slots_[index].generation};
  }
  void remove(uint32_t index) {
    slots_[index].item.reset();
    ++slots_[index].generation;
    free_.push_back(index);
  }
  T* find(Id id) const {
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return nullptr;
    return slots_[id.index].item.get();
  }
  T* at(uint32_t index) const { return index < slots_.size() ? slots_[index].item.get() : nullptr; }
  Id idOf(uint32_t index) const { return Id{index, slots_[index].generation}; }
  uint32_t capacity() const { return static_cast<uint32_t>(slots_.size()); }
  size_t size() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<T> item;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

inline constexpr uint32_t kNoSlot = UINT32_MAX;

struct TriggerObject {
  int shape = 0;
  std::unique_ptr<btCollisionObject> object;
};

struct BodyRecord {
  BodyType type = BodyType::Dynamic;
  float mass = 1;
  float drag = 0, angularDrag = 0;
  bool useGravity = true;
  std::optional<Vec3> centerOfMassOverride;
  btVector3 centerOfMass{0, 0, 0};  // body-local
  btVector3 inertia{1, 1, 1};       // kg·m² about the centre of mass, kept for kinematic bodies
  AxisFlags freezePosition, freezeRotation;
  Vec3 constantForce{0.0f};
  uint64_t userId = 0;

  std::vector<ShapeDef> shapes;
  std::vector<BuiltShape> built;
  std::vector<int> childShape;  // compound child -> index into shapes
  int concaveShape = -1;        // the shape Bullet uses directly instead of a compound
  std::unique_ptr<btCompoundShape> compound;
  btTransform bodyToBullet = btTransform::getIdentity();  // Bullet's frame in the body's frame
  std::unique_ptr<btRigidBody> rigid;
  std::vector<TriggerObject> triggers;
  int group = 0, mask = 0;  // broadphase filter of the solid shapes

  std::vector<uint32_t> joints;  // slots of joints on it or connected to it
  std::vector<uint32_t> wheels;  // slots of its wheels, in creation order
  // The body's frame its wheels' visuals last worked out (Bullet's transform times the
  // inverse offset), shared by all its wheels while both inputs keep their bits.
  struct WheelFrameCache {
    btTransform world, bulletToBody;
    LaneRows basis, columns;  // of the frame's rotation
    Lanes origin;
    bool made = false;
  };
  mutable WheelFrameCache wheelFrame;
};

struct JointRecord {
  bool hinge = false;
  ConfigurableJointDef configurable;
  HingeJointDef hingeDef;
  uint32_t bodySlot = kNoSlot;
  uint32_t connectedSlot = kNoSlot;  // kNoSlot: the world
  btQuaternion frameRotation = btQuaternion::getIdentity();  // frame B in the connected frame
  btVector3 linearShift{0, 0, 0};  // frame A's origin moved along its free and limited axes
  std::unique_ptr<btTypedConstraint> constraint;
};

struct WheelRecord {
  WheelDef def;
  uint32_t bodySlot = kNoSlot;
  float driveTorque = 0, brakeTorque = 0, steerAngle = 0;
  float spin = 0;       // rad/s, forward positive
  float spinAngle = 0;  // radians, 0..2π
  WheelState state;
  // What wheelPose last worked out, each part with the exact bits it came from: the
  // visuals, every frame, redo only what moved (the seldom-changing parts being the
  // body's Bullet offset, the mount and the steering).
  struct PoseParts {
    btTransform bodyToBullet, bulletToBody, mount;
    Pose mountPose;
    float steerAngle = 0;
    btMatrix3x3 steer;
    btTransform world;  // the Bullet body's, and the rest the last answer came from
    Vec3 center{0.0f};
    float extension = 0, spinAngle = 0;
    Pose pose;
    bool made = false;
  };
  mutable PoseParts poseParts;
};

class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
  explicit Impl(const WorldSettings& settings);
  ~Impl();

  WorldSettings settings;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  PairFilter filter;

  SlotArray<BodyRecord, BodyId> bodies;
  SlotArray<JointRecord, JointId> joints;
  SlotArray<WheelRecord, WheelId> wheels;
  ContactTracker tracker;
  std::vector<ContactTracker::Touch> touches;
  std::vector<ContactEvent> events;
  std::vector<TyreContact> tyres;  // scratch for stepWheels
  std::vector<TyreWork> tyreWork;
  std::vector<WheelRecord*> tyreWheels;
  bool stepping = false;
  float lastDt = 1.0f / 60.0f;

  BodyRecord& body(BodyId id) const {
    BodyRecord* b = bodies.find(id);
    HALVARO_CHECK(b, "PhysicsWorld: invalid BodyId");
    return *b;
  }
  JointRecord& joint(JointId id) const {
    JointRecord* j = joints.find(id);
    HALVARO_CHECK(j, "PhysicsWorld: invalid JointId");
    return *j;
  }
  WheelRecord& wheel(WheelId id) const {
    WheelRecord* w = wheels.find(id);
    HALVARO_CHECK(w, "PhysicsWorld: invalid WheelId");
    return *w;
  }
  void checkNotStepping() const { HALVARO_CHECK(!stepping, "PhysicsWorld: no changes during step()"); }

  // --- Bodies (PhysicsWorld.cpp) ---
  btTransform bodyTransform(const BodyRecord& b) const { return b.rigid->getWorldTransform() * b.bodyToBullet.inverse(); }
  void buildShapes(BodyRecord& b, uint32_t slot, const std::vector<ShapeDef>& shapes);
  void applyMassProperties(BodyRecord& b);
  void applyFilters(BodyRecord& b);
  void addToWorld(BodyRecord& b);
  void removeFromWorld(BodyRecord& b);
  void syncTriggers(BodyRecord& b);
  void applyFactors(BodyRecord& b);
  void moveCenterOfMass(BodyId id, const std::optional<Vec3>& local);
  void gatherContacts();
  int shapeOf(const btCollisionObject* object, int childIndex) const;
  // Nearest hit; `ignoreSlot` is a body the ray passes through. `analytic`: boxes are
  // tested in closed form (AnalyticRay), the rest by Bullet.
  std::optional<RaycastHit> cast(const btVector3& from, const btVector3& to, uint32_t layerMask, bool hitTriggers,
                                 uint32_t ignoreSlot, bool analytic = false, bool query = false) const;
  // For a game's query (`query` above) on layers that few objects carry: those few are
  // tested against the ray as the broadphase's walk tests each, and with one at most in
  // reach it alone goes to the ray, so nothing hangs on the order the walk would take
  // them in. False (nothing done) when more are in reach or the layers are common.
  bool castAmongFew(btBroadphaseRayCallback& ray, const btVector3& from, uint32_t layerMask) const;
  struct FewOnLayers {
    uint32_t layerMask;
    uint64_t membership;                        // of the world, when listed
    std::vector<btCollisionObject*> objects;  // whose filter group meets the mask
    bool few;
  };
  mutable std::vector<FewOnLayers> fewOnLayers;
  uint64_t membership = 0;  // counts the objects joining and leaving Bullet's world

  // --- Joints (PhysicsWorldJoints.cpp) ---
  void applyJoint(JointRecord& j);
  void refreshJointFrames(uint32_t bodySlot);
  void destroyJoint(uint32_t slot);
  void prepareJoints(float dt);
  void followConnectedAnchor(JointRecord& j);

  // --- Wheels (PhysicsWorldWheels.cpp) ---
  // Each wheeled body in turn: its chassis state, each wheel's contact, the tyres solved
  // together, and their impulses applied.
  void stepWheels(float dt);
  // One wheel's ray down its suspension: its state (and spin while in the air or
  // carried), the spring's push on the body and on a dynamic ground, with its effect on
  // `chassis`. True with the contact in *tyre when there is a tyre to solve: grounded,
  // on a dynamic body.
  bool touchGround(uint32_t bodySlot, const btTransform& bodyFrame, WheelRecord& w, ChassisState& chassis, float dt,
                   TyreContact* tyre);
  // The solved `tyres` of body `b` as forces at their contacts, the reaction on a
  // dynamic ground, and each wheel's new spin.
  void applyTyreImpulses(BodyRecord& b, const ChassisState& chassis, float dt);
  void advanceWheelSpin(float dt);
};

}  // namespace halvaro::physics
