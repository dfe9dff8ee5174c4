// The physics system's life: its scene-file section, the fixed step, what it keeps of
// components as they come and go, ray casts and event delivery. Turning components into
// backend bodies, joints and wheels is in PhysicsWorldSync.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsBodyEntry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/base/Check.h"

namespace halvaro {

namespace {

// Removes every occurrence and keeps the order of the rest; a component not in the list changes
// nothing.
template <class T>
void erase(std::vector<T*>& list, const Component* c) {
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

// The range matches the 32 bits of a ray cast's layer mask. Only the verdict is used; the number
// read is dropped.
bool isLayer(const nlohmann::json& j) {
  int layer = 0;
  return readInt(j, 0, 31, &layer);
}

}  // namespace

// Starts with a world of default settings, so the system works even if configure() is not called.
PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), world_(std::make_unique<physics::PhysicsWorld>()) {}

// Defaulted here, where PhysicsBodyEntry is a complete type, so that the owning pointers in
// entries_ can delete their records.
PhysicsWorld::~PhysicsWorld() = default;

// Collects everything in a local `settings` and replaces the world only at the end, so a section
// with an error leaves the present world untouched.
std::string PhysicsWorld::configure(const nlohmann::json& section) {
  if (!section.is_object()) return "expected an object";
  physics::WorldSettings settings;
  for (auto& [key, value] : section.items()) {
    if (key == "gravity") {
      // Fills three floats starting at gravity.x, which relies on x, y and z lying next to each
      // other.
      if (!readNumbers(value, &settings.gravity.x, 3).empty()) return "\"gravity\": expected [x, y, z] in m/s²";
    } else if (key == "solverIterations") {
      if (!readInt(value, 1, 1000, &settings.solverIterations))
        return "\"solverIterations\": expected an integer 1..1000";
    } else if (key == "ignoreLayerPairs") {
      if (!value.is_array()) return "\"ignoreLayerPairs\": expected a list of [layer, layer]";
      for (size_t i = 0; i < value.size(); ++i) {
        const auto& pair = value[i];
        if (!pair.is_array() || pair.size() != 2 || !isLayer(pair[0]) || !isLayer(pair[1]))
          return "\"ignoreLayerPairs\", item " + std::to_string(i) + ": expected [layer, layer] with layers 0..31";
        // The pair [3, 5] marks layers 3 and 5 as not colliding.
        settings.layers.set(pair[0].get<int>(), pair[1].get<int>(), false);
      }
    } else {
      return "unknown key \"" + key + "\"";
    }
  }
  // Records hold ids of the old backend world, which would mean nothing in the new one, so this
  // must run before the first body is made.
  HALVARO_CHECK(entries_.empty(), "configure: bodies exist already");
  world_ = std::make_unique<physics::PhysicsWorld>(settings);
  return "";
}

// The order matters: structure first, so that every record is current; bodies before the joints
// and wheels that attach to them; after the step, poses go back to the objects before handlers
// run, so handlers see where things ended up.
void PhysicsWorld::fixedStep(float dt) {
  // The full pass over the structure is skipped unless a component came or went here, or the
  // scene's own counts differ from those last synced.
  if (structureChanged_ || scene_.structureChanges() != syncedStructure_ || scene_.switchChanges() != syncedSwitches_)
    syncStructure();
  syncBodies();
  syncJoints();
  syncWheels();
  world_->step(dt);
  writeBack();
  deliverEvents();
}

// Only notes the component in its list and asks for a structure pass; the backend object is made
// later, when the world syncs.
void PhysicsWorld::add(Component* c) {
  if (auto* b = dynamic_cast<PhysicsBody*>(c)) bodies_.push_back(b);
  if (auto* col = dynamic_cast<Collider*>(c)) colliders_.push_back(col);
  if (auto* f = dynamic_cast<ConstantForce*>(c)) forces_.push_back(f);
  if (auto* j = dynamic_cast<ConfigurableJoint*>(c)) configurableJoints_.push_back(j);
  if (auto* h = dynamic_cast<HingeJoint*>(c)) hingeJoints_.push_back(h);
  if (auto* w = dynamic_cast<WheelCollider*>(c)) wheels_.push_back(w);
  structureChanged_ = true;
}

// Must take the component out of its list and cut the links to it before its memory goes, since
// the sync passes walk these raw pointers.
void PhysicsWorld::onComponentDestroyed(Component& c) {
  if (auto* b = dynamic_cast<PhysicsBody*>(&c)) {
    erase(bodies_, b);
    if (b->entry_) destroyEntry(*b->entry_);
  } else if (auto* col = dynamic_cast<Collider*>(&c)) {
    erase(colliders_, col);
    if (PhysicsBodyEntry* e = col->entry_) {
      // A static collider's record exists for that collider alone and goes with it. A collider
      // under a body only leaves the body's list, and the dirty mark has the remaining shapes
      // rebuilt.
      if (e->staticCollider == col) {
        destroyEntry(*e);
      } else {
        erase(e->colliders, col);
        e->dirty = true;
      }
    }
  } else if (auto* f = dynamic_cast<ConstantForce*>(&c)) {
    erase(forces_, f);
  } else if (auto* j = dynamic_cast<ConfigurableJoint*>(&c)) {
    erase(configurableJoints_, j);
    // The id may already be dead, because destroying a body takes its joints along.
    if (world_->isValid(j->link_.id)) world_->destroyJoint(j->link_.id);
  } else if (auto* h = dynamic_cast<HingeJoint*>(&c)) {
    erase(hingeJoints_, h);
    if (world_->isValid(h->link_.id)) world_->destroyJoint(h->link_.id);
  } else if (auto* w = dynamic_cast<WheelCollider*>(&c)) {
    erase(wheels_, w);
    if (world_->isValid(w->link_.id)) world_->destroyWheel(w->link_.id);
  } else {
    // Other component types do not concern physics, so they cause no structure pass.
    return;
  }
  structureChanged_ = true;
}

// Takes the record apart from the outside in: backend body, then the pointers back from colliders
// and body, then the lists. `e` must be in entries_, and erasing it there frees it, so that comes
// last and callers must not touch `e` afterwards.
void PhysicsWorld::destroyEntry(PhysicsBodyEntry& e) {
  if (!e.id.isNull() && world_->isValid(e.id)) world_->destroyBody(e.id);  // its joints and wheels go too
  for (Collider* c : e.colliders) c->entry_ = nullptr;
  if (e.body) e.body->entry_ = nullptr;
  std::erase(bodyEntries_, &e);
  entries_.erase(std::find_if(entries_.begin(), entries_.end(), [&](auto& p) { return p.get() == &e; }));
  // Colliders that belonged to the record now have none, and the next structure pass has to place
  // them again.
  structureChanged_ = true;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
  return cast(origin, direction, maxDistance, layerMask, hitTriggers, false);
}

// Unlike raycast(), never reports triggers and asks the backend for its closed-form variant.
std::optional<RaycastHit> PhysicsWorld::probe(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              uint32_t layerMask) {
  return cast(origin, direction, maxDistance, layerMask, false, true);
}

std::optional<RaycastHit> PhysicsWorld::cast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             uint32_t layerMask, bool hitTriggers, bool closedForm) {
  // Lets a ray hit colliders added since the last step, and keeps shape records in line with the
  // backend before they are indexed below.
  if (structureChanged_) syncStructure();
  const auto hit = world_->raycast(origin, direction, maxDistance, layerMask, hitTriggers, closedForm);
  if (!hit) return std::nullopt;
  // The backend's user id is the address of our record, so a record must not move while its body
  // exists. entries_ holds pointers, so growing it leaves the records in place.
  const auto* entry = reinterpret_cast<const PhysicsBodyEntry*>(hit->bodyUserId);
  Collider* collider = entry->shapes[hit->shapeIndex].collider;
  RaycastHit out;
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  out.collider = collider;
  // For a collider on a child of a body, `object` is the child and `bodyObject` the one that
  // carries the body.
  out.object = &collider->object();
  out.bodyObject = entry->object;
  return out;
}

bool PhysicsWorld::layersCollide(int a, int b) const { return world_->settings().layers.collides(a, b); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) { world_->setLayersCollide(a, b, collide); }

Vec3 PhysicsWorld::gravity() const { return world_->settings().gravity; }

// ---------------------------------------------------------------------------
// Events

namespace {

void deliverTo(Object& o, physics::ContactEventType type, const Collision& collision) {
  // Walks a copy, as a handler may add components to the object and so invalidate an iteration
  // over components().
  std::vector<Component*> receivers;
  for (auto& c : o.components()) receivers.push_back(c.get());
  for (Component* c : receivers) {
    // Asked right before each call, so a component disabled by an earlier handler hears nothing.
    if (!c->isActiveAndEnabled()) continue;
    switch (type) {
      case physics::ContactEventType::Begin:
        c->scene().guarded(*c, "onContactBegin", [&] { c->onContactBegin(collision); });
        break;
      case physics::ContactEventType::End:
        c->scene().guarded(*c, "onContactEnd", [&] { c->onContactEnd(collision); });
        break;
      case physics::ContactEventType::TriggerEnter:
        c->scene().guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(collision); });
        break;
    }
  }
}

}  // namespace

void PhysicsWorld::deliverEvents() {
  // A copy, so that handlers which change the world cannot alter the list being walked.
  const std::vector<physics::ContactEvent> events = world_->events();
  for (const physics::ContactEvent& e : events) {
    // A handler may have destroyed or rebuilt either body; such events are dropped.
    if (!world_->isValid(e.bodyA) || !world_->isValid(e.bodyB)) continue;
    auto* a = reinterpret_cast<PhysicsBodyEntry*>(e.bodyUserIdA);
    auto* b = reinterpret_cast<PhysicsBodyEntry*>(e.bodyUserIdB);
    // A body can stay valid while its shapes are rebuilt; an index past the new list no longer
    // names a collider.
    if (e.shapeA >= static_cast<int>(a->shapes.size()) || e.shapeB >= static_cast<int>(b->shapes.size())) continue;
    Collider* ca = a->shapes[e.shapeA].collider;
    Collider* cb = b->shapes[e.shapeB].collider;
    if (!ca->isActiveAndEnabled() || !cb->isActiveAndEnabled()) continue;
    // Each side is told about the other one, with the normal turned round: if A gets (0, 1, 0), B
    // gets (0, -1, 0).
    const Collision toA{&cb->object(), b->object, cb, e.point, e.normal};
    const Collision toB{&ca->object(), a->object, ca, e.point, -e.normal};
    // Both sides hear of it, even if the first side's handler destroys something:
    // destruction waits for the end of the frame; later events of it are dropped above.
    deliverTo(ca->object(), e.type, toA);
    // A collider on a child also reports to the object of its body. When both are the same object,
    // the test keeps it from hearing the event twice.
    if (a->object != &ca->object()) deliverTo(*a->object, e.type, toA);
    deliverTo(cb->object(), e.type, toB);
    if (b->object != &cb->object()) deliverTo(*b->object, e.type, toB);
  }
}

// ---------------------------------------------------------------------------

void registerPhysicsComponents(ComponentRegistry& r) {
  r.add<PhysicsBody>("PhysicsBody");
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<CylinderCollider>("CylinderCollider");
  r.add<ConvexCollider>("ConvexCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<TerrainCollider>("TerrainCollider");
  r.add<ConstantForce>("ConstantForce");
  r.add<ConfigurableJoint>("ConfigurableJoint");
  r.add<HingeJoint>("HingeJoint");
  r.add<WheelCollider>("WheelCollider");
}

// Adds a factory instead of a world, since each PhysicsWorld is tied to one scene. Components find
// theirs with scene().system<PhysicsWorld>() in onLoad.
void addPhysicsSystem(Engine& engine) {
  engine.addSystem("physics", [](Scene& scene) { return std::make_unique<PhysicsWorld>(scene); });
}

}  // namespace halvaro
