// The physics of one scene: builds bodies from the physics components, steps them in
// the fixed step, writes dynamic bodies' poses back to their objects, delivers contact
// and trigger events, and answers ray casts. Components reach it with
// scene().system<PhysicsWorld>().
//
// Each fixed step, after every onFixedUpdate: components added or removed, reparented
// or re-layered since the last step are taken in; fields are read; kinematic bodies
// move to their objects; the step runs; dynamic bodies' poses go to their objects
// (parents before children); then onContactBegin, onContactEnd and onTriggerEnter
// reach the components on both colliders' objects, and on the objects of the bodies
// they belong to. A body destroyed in a handler gets no more events.
//
// Scene-file section "physics" (every key optional):
//   { "gravity": [0, -9.81, 0], "solverIterations": 30, "ignoreLayerPairs": [[8, 10]] }
// Every pair of layers collides unless listed in ignoreLayerPairs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsValues.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneSystem.h"

namespace halvaro {

class Collider;
class ComponentRegistry;
class ConfigurableJoint;
class ConstantForce;
class Engine;
class HingeJoint;
class Object;
class PhysicsBody;
class Scene;
class WheelCollider;
struct PhysicsBodyEntry;
struct ShapeState;

struct RaycastHit {
  Vec3 point{0.0f};        // world space
  Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, facing the ray
  float distance = 0.0f;   // metres from the origin
  Ref<Collider> collider;  // what was hit
  Ref<Object> object;      // the collider's object
  Ref<Object> bodyObject;  // the object of the body it belongs to (its own when static)
};

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  std::string configure(const nlohmann::json& section) override;
  void fixedStep(float dt) override;
  void onComponentDestroyed(Component& component) override;

  // The nearest collider on a layer of `layerMask` within maxDistance metres along the
  // ray; triggers only with hitTriggers. Sees the bodies as the last fixed step left
  // them, and colliders added since.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    uint32_t layerMask = physics::kAllLayers, bool hitTriggers = false);
  // What raycast would hit, for asking only what lies there: boxes are tested in closed
  // form, which is cheaper; the point and distance may differ from raycast's in the last
  // digits.
  std::optional<RaycastHit> probe(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  uint32_t layerMask = physics::kAllLayers);

  bool layersCollide(int a, int b) const;
  void setLayersCollide(int a, int b, bool collide);
  Vec3 gravity() const;

  physics::PhysicsWorld& backend() { return *world_; }

 private:
  friend class Collider;
  friend class ConfigurableJoint;
  friend class ConstantForce;
  friend class HingeJoint;
  friend class PhysicsBody;
  friend class WheelCollider;

  void add(Component* component);
  std::optional<RaycastHit> cast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                                 bool hitTriggers, bool closedForm);
  void syncStructure();
  void syncBodies();
  void syncJoints();
  // One joint of either kind: made, updated or let go as its ends and fields ask.
  template <class Joint>
  void syncJoint(Joint& joint);
  void syncWheels();
  void writeBack();
  void deliverEvents();
  PhysicsBodyEntry* entryFor(Collider& collider);
  // The nearest running body on `o` or above it; *pending when it has not been taken in.
  static PhysicsBody* nearestBody(const Object& o, bool* pending);
  void build(PhysicsBodyEntry& entry);
  static Vec3 sizeKeyOf(const ShapeState& shape);
  void destroyEntry(PhysicsBodyEntry& entry);

  Scene& scene_;
  std::unique_ptr<physics::PhysicsWorld> world_;
  std::vector<PhysicsBody*> bodies_;  // in the order they first ran
  std::vector<Collider*> colliders_;
  std::vector<ConstantForce*> forces_;
  std::vector<ConfigurableJoint*> configurableJoints_;
  std::vector<HingeJoint*> hingeJoints_;
  std::vector<WheelCollider*> wheels_;
  std::vector<std::unique_ptr<PhysicsBodyEntry>> entries_;
  std::vector<PhysicsBodyEntry*> bodyEntries_;  // those of bodies, in the same order (for writeBack)
  // The bodies writeBack moves, with their depth in the hierarchy (kept to save allocations).
  struct Moving {
    int depth, order;
    PhysicsBodyEntry* entry;
  };
  std::vector<Moving> moving_;
  bool structureChanged_ = true;
  // The scene's counts of structure and switch changes when the structure was last
  // synced: while they and structureChanged_ hold, the sync would change nothing.
  uint64_t syncedStructure_ = 0, syncedSwitches_ = 0;
};

// The physics components for app/ to register: PhysicsBody, BoxCollider,
// SphereCollider, CapsuleCollider, CylinderCollider, ConvexCollider, MeshCollider,
// TerrainCollider, ConstantForce, ConfigurableJoint, HingeJoint, WheelCollider.
void registerPhysicsComponents(ComponentRegistry& registry);

// Gives every scene of the engine a PhysicsWorld, configured by its "physics" section.
void addPhysicsSystem(Engine& engine);

}  // namespace halvaro
