/*
 * Runs rigid bodies, triggers, ray casts and contact events on top of a Bullet dynamics world. A
 * body is a record in a slot table, holding one btRigidBody plus a separate collision object for
 * each trigger shape; these objects carry the slot in their user index, which is how filters, rays
 * and contacts find the record again. Calls that change a body's shape list, layers or type take
 * it out of Bullet, edit it and add it back. step() applies forces, lets Bullet move the bodies,
 * refreshes bounds and triggers, then turns contact manifolds into events.
 */
#include "engine/physics/backend/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/backend/AnalyticRay.h"
#include "engine/physics/backend/BulletConvert.h"
#include "engine/physics/backend/WorldImpl.h"
#include "engine/base/Check.h"

namespace halvaro::physics {

namespace {

// Shapes closer than this count as touching (metres).
constexpr float kTouchDistance = 0.01f;

// Bullet multiplies speed by (1 - damping)^dt, so this form gives a decay of exp(-drag * dt)
// whatever the step length. Drag 0.5 becomes damping 0.393 and leaves about 61% of the speed after
// one second.
float dampingOf(float drag) { return 1.0f - std::exp(-drag); }

btVector3 factorOf(AxisFlags frozen) { return btVector3(frozen.x ? 0 : 1, frozen.y ? 0 : 1, frozen.z ? 0 : 1); }

// Writes the three tags that PairFilter, RayCallback, shapeOf and gatherContacts read back from a
// bare collision object: the slot, the trigger's shape index (-1 on the rigid body itself) and the
// body type. They must be rewritten whenever the type changes.
void tagObject(btCollisionObject& o, uint32_t slot, int triggerShape, BodyType type) {
  o.setUserIndex(static_cast<int>(slot));
  o.setUserIndex2(triggerShape);
  o.setUserIndex3(static_cast<int>(type));
}

// Closest hit on shapes whose own layer is in the mask; bodies are skipped early when
// none of their layers is.
class RayCallback : public RayFilter {
 public:
  RayCallback(const PhysicsWorld::Impl& impl, uint32_t mask, bool triggers, uint32_t ignoreSlot)
      : impl_(impl), mask_(mask), triggers_(triggers), ignoreSlot_(ignoreSlot) {
    // Bullet's default cast against convex shapes is off by centimetres on large boxes.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // The coarse test, made once per object. A rigid body's group is the union of its solid shapes'
  // layers, so a body with shapes on layers 0 and 3 passes for a mask of layer 3 alone;
  // addSingleResult then refuses hits on the layer 0 shape. The ignored slot covers that body's
  // triggers too, as they share its index.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (static_cast<uint32_t>(o->getUserIndex()) == ignoreSlot_) return false;
    if (o->getUserIndex2() >= 0 && !triggers_) return false;
    return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask_) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Hits may arrive in any order; only a strictly nearer one replaces the current hit, so the
    // first of two equal hits stays.
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    const int shape = impl_.shapeOf(r.m_collisionObject, child);
    const BodyRecord* b = impl_.bodies.at(static_cast<uint32_t>(r.m_collisionObject->getUserIndex()));
    // The closest fraction is returned unchanged, so the refused shape does not shorten the ray
    // and shapes behind it can still be hit.
    if ((layerBit(b->shapes[shape].layer) & mask_) == 0) return m_closestHitFraction;  // passes through
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    shape_ = shape;
    normal_ = normalInWorldSpace ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  // Answers for a single child what needsCollision can only answer for the whole object.
  bool wantsChild(const btCollisionObject& o, int child) const override {
    const BodyRecord* b = impl_.bodies.at(static_cast<uint32_t>(o.getUserIndex()));
    return (layerBit(b->shapes[impl_.shapeOf(&o, child)].layer) & mask_) != 0;
  }

  int shape() const { return shape_; }
  // A near-zero normal, including the initial one, would divide by zero when normalised, so
  // straight up stands in for it.
  btVector3 normal() const { return normal_.fuzzyZero() ? btVector3(0, 1, 0) : normal_.normalized(); }

 private:
  const PhysicsWorld::Impl& impl_;
  uint32_t mask_;
  bool triggers_;
  uint32_t ignoreSlot_;
  int shape_ = 0;
  btVector3 normal_{0, 0, 0};
};

}  // namespace

// Installing a filter callback replaces Bullet's own group and mask test, so that test is repeated
// here first, and both sides must accept each other.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
      (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
    return false;
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  // A body's triggers lie inside or around its solid shapes and would otherwise report their own
  // body.
  if (a->getUserIndex() == b->getUserIndex()) return false;  // one body's own shapes
  const auto typeA = static_cast<BodyType>(a->getUserIndex3());
  const auto typeB = static_cast<BodyType>(b->getUserIndex3());
  // A trigger reports whatever moves through it; solid shapes meet when one can move.
  if (a->getUserIndex2() >= 0 || b->getUserIndex2() >= 0) return typeA != BodyType::Static || typeB != BodyType::Static;
  return typeA == BodyType::Dynamic || typeB == BodyType::Dynamic;
}

// ---------------------------------------------------------------------------
// Impl: set-up and body plumbing

PhysicsWorld::Impl::Impl(const WorldSettings& s) : settings(s) {
  configuration = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    configuration.get());
  world->setGravity(toBt(s.gravity));
  world->getSolverInfo().m_numIterations = s.solverIterations;
  // The pair cache keeps only this pointer, so the filter has to live as long as the broadphase
  // uses it.
  world->getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
  // Bullet's world must not outlive what is in it, nor hold what is gone.
  for (uint32_t i = 0; i < joints.capacity(); ++i)
    if (JointRecord* j = joints.at(i)) world->removeConstraint(j->constraint.get());
  // Bodies go after the joints, because removing a constraint still reaches into the two bodies it
  // connects.
  for (uint32_t i = 0; i < bodies.capacity(); ++i)
    if (BodyRecord* b = bodies.at(i)) removeFromWorld(*b);
  world.reset();
}

// Rebuilds a record's Bullet shapes and trigger objects from scratch. The body must be out of the
// world, since the old shapes are freed here, and the caller must follow with applyMassProperties,
// because compound children are only given identity transforms.
void PhysicsWorld::Impl::buildShapes(BodyRecord& b, uint32_t slot, const std::vector<ShapeDef>& shapes) {
  b.shapes = shapes;
  b.built.clear();
  b.childShape.clear();
  b.triggers.clear();
  b.concaveShape = -1;
  for (const ShapeDef& s : shapes) b.built.push_back(buildShape(s));
  int solid = 0;
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (shapes[i].isTrigger) continue;
    ++solid;
    if (shapes[i].isConcave()) b.concaveShape = static_cast<int>(i);
  }
  // A solid concave shape serves directly as the body's collision shape, so there is no compound
  // and childShape stays empty.
  if (b.concaveShape >= 0) {
    b.compound.reset();
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, solid);
    for (size_t i = 0; i < shapes.size(); ++i) {
      if (shapes[i].isTrigger) continue;
      b.compound->addChildShape(btTransform::getIdentity(), b.built[i].shape.get());
      // Maps a compound child back to its index in shapes. Solid, trigger, solid gives {0, 2}, so
      // child 1 is shape 2.
      b.childShape.push_back(static_cast<int>(i));
    }
  }
  for (size_t i = 0; i < shapes.size(); ++i) {
    if (!shapes[i].isTrigger) continue;
    TriggerObject t;
    t.shape = static_cast<int>(i);
    // Contact response is a flag of the whole Bullet object, so a trigger needs an object of its
    // own to report overlaps without pushing anything.
    t.object = std::make_unique<btCollisionObject>();
    t.object->setCollisionShape(b.built[i].shape.get());
    t.object->setCollisionFlags(t.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet skips pairs in which both objects are inactive; a trigger that never deactivates
    // keeps being tested against sleeping bodies.
    t.object->setActivationState(DISABLE_DEACTIVATION);
    tagObject(*t.object, slot, t.shape, b.type);
    b.triggers.push_back(std::move(t));
  }
}

// Bullet puts a rigid body's origin at its centre of mass, while callers place bodies by their own
// frame. This computes bodyToBullet, the step from one to the other, and shifts the compound's
// children to match. It does not move the rigid body, so a caller that changes the centre must set
// the world transform afterwards.
void PhysicsWorld::Impl::applyMassProperties(BodyRecord& b) {
  if (b.concaveShape >= 0) {
    const int c = b.concaveShape;
    b.centerOfMass = btVector3(0, 0, 0);
    b.bodyToBullet = toBt(b.shapes[c].localPose) * b.built[c].offset;
  } else {
    std::optional<btVector3> override;
    if (b.centerOfMassOverride) override = toBt(*b.centerOfMassOverride);
    const MassProperties mp = massProperties(b.shapes, b.built, b.mass, override);
    b.centerOfMass = mp.centerOfMass;
    b.inertia = mp.inertia;
    b.bodyToBullet = translation(mp.centerOfMass);
    // With the centre at (0, 1, 0), a shape posed at (0, 3, 0) with no offset of its own sits at
    // (0, 2, 0) in the compound.
    const btTransform toCompound = b.bodyToBullet.inverse();
    for (size_t k = 0; k < b.childShape.size(); ++k) {
      const int i = b.childShape[k];
      // The last argument puts off the bounds update, which is done once after the loop instead of
      // for each child.
      b.compound->updateChildTransform(static_cast<int>(k), toCompound * toBt(b.shapes[i].localPose) * b.built[i].offset,
                                       false);
    }
    b.compound->recalculateLocalAabb();
  }
  // createBody calls this once before the rigid body exists, to get the transforms its
  // construction needs, and again afterwards to hand over the mass.
  if (!b.rigid) return;
  // Zero mass is how Bullet knows a body that forces cannot move. The record keeps the real mass,
  // so a kinematic body gets it back on turning dynamic.
  if (b.type == BodyType::Dynamic)
    b.rigid->setMassProps(b.mass, b.inertia);
  else
    b.rigid->setMassProps(0, btVector3(0, 0, 0));
  b.rigid->updateInertiaTensor();
}

// Joins the layers of the solid shapes into one group and mask: shapes on layers 1 and 3 give
// group 2 | 8 = 10. Bullet takes these values when a body is added, so they have no effect until
// the next addToWorld. The slot is read from the rigid body, whose user index must therefore be
// set already.
void PhysicsWorld::Impl::applyFilters(BodyRecord& b) {
  uint32_t group = 0, mask = 0;
  for (size_t i = 0; i < b.shapes.size(); ++i) {
    if (b.shapes[i].isTrigger) continue;
    group |= layerBit(b.shapes[i].layer);
    mask |= settings.layers.row(b.shapes[i].layer);
  }
  b.group = static_cast<int>(group);
  b.mask = static_cast<int>(mask);
  tagObject(*b.rigid, static_cast<uint32_t>(b.rigid->getUserIndex()), -1, b.type);
  for (TriggerObject& t : b.triggers) tagObject(*t.object, static_cast<uint32_t>(b.rigid->getUserIndex()), t.shape, b.type);
}

void PhysicsWorld::Impl::addToWorld(BodyRecord& b) {
  // Any change to what is in the world must bump this count; castAmongFew holds raw object
  // pointers and refills its lists only when the count differs.
  ++membership;
  // Adding a body that can move also gives it the world's gravity, unless BT_DISABLE_WORLD_GRAVITY
  // is set on it.
  world->addRigidBody(b.rigid.get(), b.group, b.mask);
  // Triggers are added one by one with their own layer, so a trigger may collide with layers that
  // the body's solid shapes ignore.
  for (TriggerObject& t : b.triggers) {
    const int layer = b.shapes[t.shape].layer;
    world->addCollisionObject(t.object.get(), static_cast<int>(layerBit(layer)),
                              static_cast<int>(settings.layers.row(layer)));
  }
}

void PhysicsWorld::Impl::removeFromWorld(BodyRecord& b) {
  ++membership;
  for (TriggerObject& t : b.triggers) world->removeCollisionObject(t.object.get());
  world->removeRigidBody(b.rigid.get());
}

// Bullet does not carry trigger objects along with their body, so this must be called after
// anything that moves the body or changes a trigger's local pose.
void PhysicsWorld::Impl::syncTriggers(BodyRecord& b) {
  if (b.triggers.empty()) return;
  const btTransform body = bodyTransform(b);
  for (TriggerObject& t : b.triggers) {
    t.object->setWorldTransform(body * toBt(b.shapes[t.shape].localPose) * b.built[t.shape].offset);
    // Without a broadphase handle the trigger is not in the world and has no bounds to refresh.
    if (t.object->getBroadphaseHandle()) world->updateSingleAabb(t.object.get());
  }
}

void PhysicsWorld::Impl::applyFactors(BodyRecord& b) {
  const btVector3 lin = factorOf(b.freezePosition), ang = factorOf(b.freezeRotation);
  b.rigid->setLinearFactor(lin);
  b.rigid->setAngularFactor(ang);
  // The factors only scale what is applied from now on, so speed the body already has along a
  // frozen axis must be removed by hand.
  b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() * lin);
  b.rigid->setAngularVelocity(b.rigid->getAngularVelocity() * ang);
}

// Turns a Bullet object and child index into an index into the body's shapes. Triggers and meshes
// ignore the child, as the object stands for one shape; a child index out of range falls back to
// the first solid shape, or to 0 when there is none.
int PhysicsWorld::Impl::shapeOf(const btCollisionObject* o, int child) const {
  if (o->getUserIndex2() >= 0) return o->getUserIndex2();
  const BodyRecord* b = bodies.at(static_cast<uint32_t>(o->getUserIndex()));
  if (b->concaveShape >= 0) return b->concaveShape;
  if (child >= 0 && child < static_cast<int>(b->childShape.size())) return b->childShape[child];
  return b->childShape.empty() ? 0 : b->childShape.front();
}

// A shortcut for masks that match at most eight objects: their bounds are tested one by one
// instead of walking the broadphase tree. True means the ray has been dealt with, even if it met
// nothing; false means nothing was processed and the caller must do the full walk.
bool PhysicsWorld::Impl::castAmongFew(btBroadphaseRayCallback& ray, const btVector3& from, uint32_t layerMask) const {
  constexpr size_t kFew = 8;
  auto listed = std::find_if(fewOnLayers.begin(), fewOnLayers.end(), [&](const FewOnLayers& f) { return f.layerMask == layerMask; });
  // The count is set one behind, so a new entry counts as out of date and is filled just below.
  if (listed == fewOnLayers.end()) listed = fewOnLayers.insert(fewOnLayers.end(), FewOnLayers{layerMask, membership - 1, {}, false});
  if (listed->membership != membership) {
    listed->membership = membership;
    listed->objects.clear();
    const btCollisionObjectArray& all = world->getCollisionObjectArray();
    // Collecting stops at nine objects, which is enough to know that there are too many.
    for (int i = 0; i < all.size() && listed->objects.size() <= kFew; ++i)
      if (const btBroadphaseProxy* p = all[i]->getBroadphaseHandle(); p && (static_cast<uint32_t>(p->m_collisionFilterGroup) & layerMask))
        listed->objects.push_back(all[i]);
    listed->few = listed->objects.size() <= kFew;
  }
  if (!listed->few) return false;
  // The broadphase's own test of a leaf (btDbvt::rayTestInternal, for a ray without size);
  // every node above a leaf that passes passes too.
  btBroadphaseProxy* reached = nullptr;
  for (btCollisionObject* o : listed->objects) {
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    btScalar tmin = 1.f;
    if (!btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0.f, ray.m_lambda_max)) continue;
    // With two boxes in the ray's path the work goes to the broadphase. The first has only been
    // remembered, not processed, so the full walk cannot count it twice.
    if (reached) return false;
    reached = proxy;
  }
  if (reached) ray.process(reached);
  return true;
}

// Casts a segment and describes the nearest accepted hit. Both routes feed the same ray and
// callback, so the result is read from cb either way; without `query` the short list is not tried.
std::optional<RaycastHit> PhysicsWorld::Impl::cast(const btVector3& from, const btVector3& to, uint32_t layerMask,
                                                   bool hitTriggers, uint32_t ignoreSlot, bool analytic, bool query) const {
  RayCallback cb(*this, layerMask, hitTriggers, ignoreSlot);
  AnalyticRay ray(from, to, cb, analytic);
  if (!query || !castAmongFew(ray, from, layerMask)) world->getBroadphase()->rayTest(from, to, ray);
  if (!cb.hasHit()) return std::nullopt;
  const uint32_t slot = static_cast<uint32_t>(cb.m_collisionObject->getUserIndex());
  const BodyRecord* b = bodies.at(slot);
  RaycastHit hit;
  // The hit fraction runs from 0 at `from` to 1 at `to`, so 0.25 on a 20 m ray is 5 m out.
  hit.point = toGlm(from.lerp(to, cb.m_closestHitFraction));
  hit.normal = toGlm(cb.normal());
  hit.distance = cb.m_closestHitFraction * (to - from).length();
  hit.body = bodies.idOf(slot);
  hit.shapeIndex = cb.shape();
  hit.shapeUserId = b->shapes[cb.shape()].userId;
  hit.bodyUserId = b->userId;
  return hit;
}

// Reduces Bullet's manifolds to touching shape pairs, lets the tracker compare them with the
// previous step, and appends an event for each change.
void PhysicsWorld::Impl::gatherContacts() {
  touches.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // Manifolds also hold points where the shapes are still slightly apart; those with a wider
      // gap than the limit do not count as touching.
      if (p.getDistance() > kTouchDistance) continue;
      ContactTracker::Touch t;
      t.pair = {static_cast<uint32_t>(a->getUserIndex()), shapeOf(a, p.m_index0),
                static_cast<uint32_t>(b->getUserIndex()), shapeOf(b, p.m_index1)};
      t.trigger = a->getUserIndex2() >= 0 || b->getUserIndex2() >= 0;
      t.point = toGlm(p.getPositionWorldOnB());
      t.normal = toGlm(p.m_normalWorldOnB);
      // The tracker needs the lower (slot, shape) first, whichever order Bullet used. Slots 7 and
      // 3 become A = 3 and B = 7, and the normal is negated so that it still points from B towards
      // A.
      if (std::tie(t.pair.slotB, t.pair.shapeB) < std::tie(t.pair.slotA, t.pair.shapeA)) {
        std::swap(t.pair.slotA, t.pair.slotB);
        std::swap(t.pair.shapeA, t.pair.shapeB);
        t.normal = -t.normal;
      }
      // This only catches repeats in a row, the usual case within one manifold; update() deals
      // with the rest.
      if (!touches.empty() && touches.back().pair == t.pair) continue;  // the same pair again
      touches.push_back(t);
    }
  }
  for (const ContactTracker::Change& c : tracker.update(touches)) {
    const ContactTracker::Pair& p = c.touch.pair;
    // An End event refers to a pair from an earlier step, yet its records and shape indices are
    // used here. That is why destroyBody and setShapes make the tracker forget a slot first.
    const BodyRecord* a = bodies.at(p.slotA);
    const BodyRecord* b = bodies.at(p.slotB);
    ContactEvent e;
    e.type = c.type;
    e.bodyA = bodies.idOf(p.slotA);
    e.bodyB = bodies.idOf(p.slotB);
    e.shapeA = p.shapeA;
    e.shapeB = p.shapeB;
    e.bodyUserIdA = a->userId;
    e.bodyUserIdB = b->userId;
    e.shapeUserIdA = a->shapes[p.shapeA].userId;
    e.shapeUserIdB = b->shapes[p.shapeB].userId;
    if (c.type == ContactEventType::Begin) {
      e.point = c.touch.point;
      e.normal = c.touch.normal;
    }
    events.push_back(e);
  }
}

// ---------------------------------------------------------------------------
// PhysicsWorld: settings and bodies

std::string validate(const WorldSettings& s) {
  if (!std::isfinite(s.gravity.x) || !std::isfinite(s.gravity.y) || !std::isfinite(s.gravity.z))
    return "gravity must be finite";
  if (s.solverIterations < 1 || s.solverIterations > 1000) return "solverIterations must be 1..1000";
  // The negated comparison refuses NaN as well as negative speeds; infinity needs the second test.
  if (!(s.sleepLinearSpeed >= 0) || !std::isfinite(s.sleepLinearSpeed)) return "sleepLinearSpeed must be >= 0";
  if (!(s.sleepAngularSpeed >= 0) || !std::isfinite(s.sleepAngularSpeed)) return "sleepAngularSpeed must be >= 0";
  return "";
}

namespace {
// Lets the constructor check the settings inside its initialiser list, before Impl is built from
// them.
const WorldSettings& checked(const WorldSettings& s) {
  HALVARO_CHECK(validate(s).empty(), "PhysicsWorld: invalid WorldSettings: " + validate(s));
  return s;
}
}  // namespace

PhysicsWorld::PhysicsWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>(checked(settings))) {}
// Defined here, where Impl is a complete type, as unique_ptr needs in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

const WorldSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::setGravity(const Vec3& gravity) {
  impl_->checkNotStepping();
  impl_->settings.gravity = gravity;
  impl_->world->setGravity(toBt(gravity));
  // Bullet skips sleeping bodies; every body with gravity gets the new one.
  for (uint32_t i = 0; i < impl_->bodies.capacity(); ++i) {
    BodyRecord* b = impl_->bodies.at(i);
    if (b && b->type == BodyType::Dynamic && b->useGravity) {
      b->rigid->setGravity(toBt(gravity));
      b->rigid->activate(true);
    }
  }
}

void PhysicsWorld::setLayerMatrix(const LayerMatrix& layers) {
  impl_->checkNotStepping();
  // Stored before the loop, because applyFilters and addToWorld read the rows from the settings.
  // Tracked pairs are kept, so a touching solid pair that may no longer collide gives an End event
  // at the next step.
  impl_->settings.layers = layers;
  // Re-adding every body rebuilds its pairs under the new matrix.
  for (uint32_t i = 0; i < impl_->bodies.capacity(); ++i) {
    if (BodyRecord* b = impl_->bodies.at(i)) {
      impl_->removeFromWorld(*b);
      impl_->applyFilters(*b);
      impl_->addToWorld(*b);
    }
  }
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  HALVARO_CHECK(a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount, "PhysicsWorld: a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount");
  LayerMatrix layers = impl_->settings.layers;
  layers.set(a, b, collide);
  setLayerMatrix(layers);
}

// Builds the record first and the Bullet body from it. The order matters: shapes, then mass
// properties for the start transform, then the rigid body, its tags and filters, and only then the
// world.
BodyId PhysicsWorld::createBody(const BodyDef& def) {
  impl_->checkNotStepping();
  HALVARO_CHECK(validate(def).empty(), "createBody: invalid BodyDef: " + validate(def));
  auto record = std::make_unique<BodyRecord>();
  record->type = def.type;
  record->mass = def.mass;
  record->drag = def.drag;
  record->angularDrag = def.angularDrag;
  record->useGravity = def.useGravity;
  record->centerOfMassOverride = def.centerOfMass;
  record->freezePosition = def.freezePosition;
  record->freezeRotation = def.freezeRotation;
  record->userId = def.userId;
  const BodyId id = impl_->bodies.add(std::move(record));
  // These limits come from ContactTracker::key, which packs a slot into 20 bits and a shape index
  // into 12. The slot is only known once the record has been added.
  HALVARO_CHECK(id.index < (1u << 20) && def.shapes.size() < (1u << 12), "createBody: too many bodies or shapes");
  BodyRecord& b = impl_->body(id);

  impl_->buildShapes(b, id.index, def.shapes);
  impl_->applyMassProperties(b);
  btCollisionShape* shape =
      b.concaveShape >= 0 ? b.built[b.concaveShape].shape.get() : static_cast<btCollisionShape*>(b.compound.get());
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape, btVector3(0, 0, 0));
  // The rigid body starts at the centre of mass: an unrotated body at (10, 0, 0) with its centre
  // at (0, 1, 0) gets the origin (10, 1, 0).
  info.m_startWorldTransform = toBt(def.pose) * b.bodyToBullet;
  info.m_friction = def.friction;
  info.m_restitution = def.restitution;
  info.m_linearDamping = dampingOf(def.drag);
  info.m_angularDamping = dampingOf(def.angularDrag);
  info.m_linearSleepingThreshold = impl_->settings.sleepLinearSpeed;
  info.m_angularSleepingThreshold = impl_->settings.sleepAngularSpeed;
  b.rigid = std::make_unique<btRigidBody>(info);
  // Must come before applyFilters, which copies the slot from here to the triggers.
  b.rigid->setUserIndex(static_cast<int>(id.index));
  impl_->applyMassProperties(b);
  if (def.type == BodyType::Kinematic) {
    b.rigid->setCollisionFlags(b.rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.rigid->setActivationState(DISABLE_DEACTIVATION);
  }
  // The flag must be set before addToWorld, or Bullet would hand the body the world's gravity.
  if (!def.useGravity) b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (def.type == BodyType::Dynamic) {
    impl_->applyFactors(b);
    b.rigid->setLinearVelocity(toBt(def.velocity) * b.rigid->getLinearFactor());
    b.rigid->setAngularVelocity(toBt(def.angularVelocity) * b.rigid->getAngularFactor());
  }
  impl_->applyFilters(b);
  impl_->addToWorld(b);
  if (!def.useGravity) b.rigid->setGravity(btVector3(0, 0, 0));
  // The triggers have bounds to refresh only now that they are in the world; until this call they
  // sit at their initial transform.
  impl_->syncTriggers(b);
  return id;
}

// Takes a body apart from the outside in: joints and wheels, then Bullet's objects, then the
// tracker's pairs, and last the record that owns the objects. `b` is dangling after the final
// remove.
void PhysicsWorld::destroyBody(BodyId id) {
  impl_->checkNotStepping();
  BodyRecord& b = impl_->body(id);
  while (!b.joints.empty()) impl_->destroyJoint(b.joints.back());
  for (uint32_t w : b.wheels) impl_->wheels.remove(w);
  b.wheels.clear();
  impl_->removeFromWorld(b);
  // What rested on it must not sleep on in mid-air.
  std::vector<uint32_t> partners;
  impl_->tracker.forget(id.index, &partners);
  for (uint32_t slot : partners) {
    BodyRecord* other = impl_->bodies.at(slot);
    if (other && other->type == BodyType::Dynamic) other->rigid->activate(true);
  }
  impl_->bodies.remove(id.index);
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->bodies.find(id) != nullptr; }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
BodyType PhysicsWorld::type(BodyId id) const { return impl_->body(id).type; }
uint64_t PhysicsWorld::userId(BodyId id) const { return impl_->body(id).userId; }

// The rigid body's transform sits at the centre of mass, so it is converted back to the frame that
// setPose and BodyDef use.
Pose PhysicsWorld::pose(BodyId id) const {
  const BodyRecord& b = impl_->body(id);
  return toPose(impl_->bodyTransform(b));
}

void PhysicsWorld::setPose(BodyId id, const Pose& pose) {
  impl_->checkNotStepping();
  BodyRecord& b = impl_->body(id);
  const btTransform t = toBt(pose) * b.bodyToBullet;
  b.rigid->setWorldTransform(t);
  // A kinematic body keeps its last pose as the start of its move, so the next step
  // gives it the velocity of that move.
  if (b.type != BodyType::Kinematic) b.rigid->setInterpolationWorldTransform(t);
  if (b.type == BodyType::Dynamic) b.rigid->activate(true);
  // Refreshing the bounds at once lets a ray cast before the next step find the body in its new
  // place.
  impl_->world->updateSingleAabb(b.rigid.get());
  impl_->syncTriggers(b);
}

Vec3 PhysicsWorld::velocity(BodyId id) const { return toGlm(impl_->body(id).rigid->getLinearVelocity()); }

void PhysicsWorld::setVelocity(BodyId id, const Vec3& v) {
  impl_->checkNotStepping();
  BodyRecord& b = impl_->body(id);
  // Static and kinematic bodies ignore the call; a kinematic body gets its velocity from the way
  // setPose moves it.
  if (b.type != BodyType::Dynamic) return;
  b.rigid->setLinearVelocity(toBt(v) * b.rigid->getLinearFactor());
  b.rigid->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const { return toGlm(impl_->body(id).rigid->getAngularVelocity()); }

void PhysicsWorld::setAngularVelocity(BodyId id, const Vec3& w) {
  impl_->checkNotStepping();
  BodyRecord& b = impl_->body(id);
  if (b.type != BodyType::Dynamic) return;
  b.rigid->setAngularVelocity(toBt(w) * b.rigid->getAngularFactor());
  b.rigid->activate(true);
}

bool PhysicsWorld::isKinematic(BodyId id) const { return impl_->body(id).type == BodyType::Kinematic; }

// Switches between kinematic and dynamic; static bodies are left alone. The body leaves the world
// first, because Bullet sorts bodies into moving and static ones as they are added.
void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  impl_->checkNotStepping();
  BodyRecord& b = impl_->body(id);
  const BodyType wanted = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  if (b.type == BodyType::Static || b.type == wanted) return;
  impl_->removeFromWorld(b);
  b.type = wanted;
  btRigidBody& r = *b.rigid;
  if (kinematic) {
    r.setCollisionFlags(r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body must stay awake, or its later moves would go unnoticed.
    r.setActivationState(DISABLE_DEACTIVATION);
  } else {
    r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // A plain setActivationState is ignored while DISABLE_DEACTIVATION is in force, so the state
    // has to be forced.
    r.forceActivationState(ACTIVE_TAG);
    r.setDeactivationTime(0);
  }
  // Makes the last pose equal to the present one, so the first kinematic step does not derive a
  // velocity from an older pose.
  r.setInterpolationWorldTransform(r.getWorldTransform());
  impl_->applyMassProperties(b);
  if (!kinematic) impl_->applyFactors(b);
  impl_->applyFilters(b);
  impl_->addToWorld(b);
  // Gravity is set after the mass, since Bullet stores it as a force. This also picks up a
  // setGravity call made while the body was kinematic, which skipped it.
  r.setGravity(b.useGravity && !kinematic ? toBt(impl_->settings.gravity) : btVector3(0, 0, 0));
}

float PhysicsWorld::mass(BodyId id) const { return impl_->body(id).mass; }

void PhysicsWorld::setMass(BodyId id, float mass) {
  impl_->checkNotStepping();
  HALVARO_CHECK(mass > 0, "setMass: mass must be > 0");
  BodyRecord& b = impl_->body(id);
  b.mass = mass;
  // Recomputes the inertia for the new mass. A kinematic body only records the mass and stays at
  // zero in Bullet.
  impl_->applyMassProperties(b);
}

void PhysicsWorld::setDrag(BodyId id, float drag, float angularDrag) {
  BodyRecord& b = impl_->body(id);
  b.drag = drag;
  b.angularDrag = angularDrag;
  b.rigid->setDamping(dampingOf(drag), dampingOf(angularDrag));
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
  BodyRecord& b = impl_->body(id);
  b.useGravity = useGravity;
  btRigidBody& r = *b.rigid;
  // The flag has to change along with the gravity itself, or the next addToWorld would bring the
  // old choice back.
  r.setFlags(useGravity ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  if (b.type == BodyType::Dynamic) {
    r.setGravity(useGravity ? toBt(impl_->settings.gravity) : btVector3(0, 0, 0));
    r.activate(true);
  }
}

void PhysicsWorld::setFrozen(BodyId id, AxisFlags position, AxisFlags rotation) {
  BodyRecord& b = impl_->body(id);
  b.freezePosition = position;
  b.freezeRotation = rotation;
  // For a kinematic body the flags are only stored; setKinematic applies them when it becomes
  // dynamic.
  if (b.type == BodyType::Dynamic) impl_->applyFactors(b);
}

AxisFlags PhysicsWorld::frozenPosition(BodyId id) const { return impl_->body(id).freezePosition; }
AxisFlags PhysicsWorld::frozenRotation(BodyId id) const { return impl_->body(id).freezeRotation; }

Vec3 PhysicsWorld::centerOfMass(BodyId id) const { return toGlm(impl_->body(id).centerOfMass); }

void PhysicsWorld::setCenterOfMass(BodyId id, const Vec3& local) {
  impl_->checkNotStepping();
  impl_->moveCenterOfMass(id, local);
}

void PhysicsWorld::resetCenterOfMass(BodyId id) {
  impl_->checkNotStepping();
  impl_->moveCenterOfMass(id, std::nullopt);
}

// Moves the centre of mass while the body's frame and shapes stay where they are in the world;
// without a value the centre is computed from the shapes again.
void PhysicsWorld::Impl::moveCenterOfMass(BodyId id, const std::optional<Vec3>& local) {
  BodyRecord& b = body(id);
  if (b.concaveShape >= 0) return;  // a static mesh has no use for one
  // Both values must be read before applyMassProperties replaces bodyToBullet, as the frame is
  // worked out through the old one.
  const btTransform frame = bodyTransform(b);
  const btVector3 oldCenter = b.rigid->getCenterOfMassPosition();
  b.centerOfMassOverride = local;
  applyMassProperties(b);
  const btTransform t = frame * b.bodyToBullet;
  b.rigid->setWorldTransform(t);
  b.rigid->setInterpolationWorldTransform(t);
  b.rigid->updateInertiaTensor();
  // The new centre moves with the body as the old one's point did.
  b.rigid->setLinearVelocity(b.rigid->getLinearVelocity() +
                             b.rigid->getAngularVelocity().cross(t.getOrigin() - oldCenter));
  world->updateSingleAabb(b.rigid.get());
  // Bullet keeps joint frames relative to the centre of mass, so moving it would shift the anchors
  // unless they are rebuilt.
  refreshJointFrames(id.index);
}

Vec3 PhysicsWorld::worldCenterOfMass(BodyId id) const {
  return toGlm(impl_->body(id).rigid->getCenterOfMassPosition());
}

void PhysicsWorld::setConstantForce(BodyId id, const Vec3& force) {
  BodyRecord& b = impl_->body(id);
  // Only stored here; step() applies it each time, because Bullet clears its forces after a step.
  b.constantForce = force;
  if (b.type == BodyType::Dynamic) b.rigid->activate(true);
}

void PhysicsWorld::setShapes(BodyId id, const std::vector<ShapeDef>& shapes) {
  impl_->checkNotStepping();
  BodyRecord& b = impl_->body(id);
  // A scratch definition lets the BodyDef checks judge the new shapes against the body's present
  // type and mass.
  BodyDef check;
  check.type = b.type;
  check.mass = b.mass;
  check.shapes = shapes;
  HALVARO_CHECK(validate(check).empty(), "setShapes: invalid shapes: " + validate(check));
  (void)check;
  // Taken before the rebuild, which changes bodyToBullet; it is what keeps the body in place under
  // a new centre of mass.
  const btTransform frame = impl_->bodyTransform(b);
  impl_->removeFromWorld(b);
  // Old pairs hold shape indices that may now mean other shapes. They go without an End event, and
  // shapes that still touch afterwards report a new Begin.
  impl_->tracker.forget(id.index);
  impl_->buildShapes(b, id.index, shapes);
  impl_->applyMassProperties(b);
  // The rigid body still points at the shape buildShapes has just freed, so it needs the new one
  // before it goes back into the world.
  b.rigid->setCollisionShape(b.concaveShape >= 0 ? b.built[b.concaveShape].shape.get()
                                                 : static_cast<btCollisionShape*>(b.compound.get()));
  const btTransform t = frame * b.bodyToBullet;
  b.rigid->setWorldTransform(t);
  b.rigid->setInterpolationWorldTransform(t);
  b.rigid->updateInertiaTensor();
  impl_->applyFilters(b);
  impl_->addToWorld(b);
  impl_->syncTriggers(b);
  impl_->refreshJointFrames(id.index);
  if (b.type == BodyType::Dynamic) b.rigid->activate(true);
}

const std::vector<ShapeDef>& PhysicsWorld::shapes(BodyId id) const { return impl_->body(id).shapes; }

void PhysicsWorld::setShapeLayer(BodyId id, int shapeIndex, int layer) {
  impl_->checkNotStepping();
  HALVARO_CHECK(layer >= 0 && layer < kLayerCount, "setShapeLayer: layer must be 0..31");
  BodyRecord& b = impl_->body(id);
  HALVARO_CHECK(shapeIndex >= 0 && shapeIndex < static_cast<int>(b.shapes.size()), "PhysicsWorld: shapeIndex >= 0 && shapeIndex < static_cast<int>(b.shapes.size())");
  if (b.shapes[shapeIndex].layer == layer) return;
  b.shapes[shapeIndex].layer = layer;
  // Bullet fixes an object's group and mask when it is added, so the new layer takes effect only
  // through this round trip.
  impl_->removeFromWorld(b);
  impl_->applyFilters(b);
  impl_->addToWorld(b);
}

// Moves one shape in its body's frame, in one of three ways: a trigger's object is placed again, a
// mesh moves the rigid body itself, and any other solid shape moves as a compound child. The
// centre of mass and inertia are not recomputed.
void PhysicsWorld::setShapePose(BodyId id, int shapeIndex, const Pose& localPose) {
  impl_->checkNotStepping();
  BodyRecord& b = impl_->body(id);
  HALVARO_CHECK(shapeIndex >= 0 && shapeIndex < static_cast<int>(b.shapes.size()), "PhysicsWorld: shapeIndex >= 0 && shapeIndex < static_cast<int>(b.shapes.size())");
  ShapeDef& s = b.shapes[shapeIndex];
  s.localPose = localPose;
  if (s.isTrigger) {
    impl_->syncTriggers(b);
  } else if (b.concaveShape == shapeIndex) {
    // The frame is read before bodyToBullet changes, so the body's own pose stays put and only the
    // mesh shifts.
    const btTransform frame = impl_->bodyTransform(b);
    b.bodyToBullet = toBt(localPose) * b.built[shapeIndex].offset;
    b.rigid->setWorldTransform(frame * b.bodyToBullet);
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
  } else {
    // Searches childShape in reverse, from shape index to compound child, because triggers leave
    // gaps between the two numberings.
    const auto child = std::find(b.childShape.begin(), b.childShape.end(), shapeIndex) - b.childShape.begin();
    b.compound->updateChildTransform(static_cast<int>(child),
                                     b.bodyToBullet.inverse() * toBt(localPose) * b.built[shapeIndex].offset, true);
  }
  impl_->world->updateSingleAabb(b.rigid.get());
  if (b.type == BodyType::Dynamic) b.rigid->activate(true);
}

bool PhysicsWorld::isSleeping(BodyId id) const { return !impl_->body(id).rigid->isActive(); }

void PhysicsWorld::wakeUp(BodyId id) {
  BodyRecord& b = impl_->body(id);
  if (b.type == BodyType::Dynamic) b.rigid->activate(true);
}

// ---------------------------------------------------------------------------
// Stepping and queries

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.checkNotStepping();
  HALVARO_CHECK(dt > 0, "step: dt must be > 0");
  // From here to the end of the step, calls guarded by checkNotStepping are refused. The events of
  // the previous step are dropped just below, so they must be read between steps.
  w.stepping = true;
  w.lastDt = dt;
  w.events.clear();
  for (uint32_t i = 0; i < w.bodies.capacity(); ++i) {
    BodyRecord* b = w.bodies.at(i);
    if (!b || b->type != BodyType::Dynamic || b->constantForce == Vec3(0.0f)) continue;
    // Waking the body each step also resets its sleep timer, so a body with a constant force does
    // not fall asleep.
    b->rigid->activate();
    b->rigid->applyCentralForce(toBt(b->constantForce));
  }
  w.prepareJoints(dt);
  w.stepWheels(dt);
  // Zero substeps makes Bullet advance by dt in a single step instead of cutting it into fixed
  // ones.
  w.world->stepSimulation(dt, 0, dt);
  w.advanceWheelSpin(dt);
  // Bullet leaves bounds where bodies were before the move; rays need where they are.
  for (uint32_t i = 0; i < w.bodies.capacity(); ++i) {
    BodyRecord* b = w.bodies.at(i);
    // Static and sleeping bodies did not move, so their bounds and triggers are still right.
    if (!b || b->type == BodyType::Static || !b->rigid->isActive()) continue;
    w.world->updateSingleAabb(b->rigid.get());
    w.syncTriggers(*b);
  }
  w.gatherContacts();
  w.stepping = false;
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return impl_->events; }

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float length,
                                                uint32_t layerMask, bool hitTriggers, bool closedForm) const {
  const float n = glm::length(direction);
  // The negated tests also turn away a NaN direction or length, and a zero direction never reaches
  // the division below.
  if (!(n > 0) || !(length > 0)) return std::nullopt;
  const btVector3 from = toBt(origin);
  // The direction is normalised, so `length` is in metres: (0, -2, 0) with length 10 ends 10 m
  // below the origin.
  return impl_->cast(from, from + toBt(direction / n) * length, layerMask, hitTriggers, kNoSlot, closedForm, true);
}

}  // namespace halvaro::physics
