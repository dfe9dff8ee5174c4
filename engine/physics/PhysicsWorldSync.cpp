// Turning components into backend bodies, joints and wheels, and bodies back into
// object poses. Runs at the start of every fixed step (and before a ray cast when
// components came or went), sending the backend only what changed.
#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsBodyEntry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace halvaro {

namespace {

physics::Pose worldPose(const Object& o) { return {o.position(), o.rotation()}; }

// `o`'s frame in that of `frame` (no scale), from the local transforms between them, so
// that a part fixed on its body gives the same numbers every step.
physics::Pose relativePose(const Object& frame, const Object& o) {
  if (&frame == &o) return {};
  Vec3 p = o.localPosition();
  Quat q = o.localRotation();
  for (const Object* at = o.parent(); at; at = at->parent()) {
    if (at == &frame) return {at->localScale() * p, q};
    p = at->localPosition() + at->localRotation() * (at->localScale() * p);
    q = at->localRotation() * q;
  }
  // Not below `frame` after all: from world poses.
  const Quat inverse = glm::inverse(frame.rotation());
  return {inverse * (o.position() - frame.position()), glm::normalize(inverse * o.rotation())};
}

Vec3 lossyScale(const Object& o) {
  Vec3 s = o.localScale();
  for (const Object* p = o.parent(); p; p = p->parent()) s *= p->localScale();
  return s;
}

bool near(const physics::Pose& a, const physics::Pose& b) {
  return glm::length(a.position - b.position) < 1e-5f && std::fabs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

// Whether neither a local value nor the parent of `o` or of any object between it and
// `frame` changed since the scene's count of local changes was `localAt` (0: never).
bool unchangedWithin(const Object& o, const Object& frame, uint64_t localAt) {
  if (localAt == 0) return false;
  for (const Object* at = &o; at; at = at->parent()) {
    if (at == &frame) return true;
    if (at->localStamp() > localAt) return false;
  }
  return false;  // not below it
}

int depthOf(const Object& o) {
  int d = 0;
  for (const Object* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}


std::string where(const Component& c) { return "object \"" + c.object().path() + "\", " + c.typeName(); }

}  // namespace

PhysicsBody* PhysicsWorld::nearestBody(const Object& o, bool* pending) {
  for (const Object* at = &o; at; at = at->parent()) {
    PhysicsBody* b = at->getComponent<PhysicsBody>();
    if (b && b->isActiveAndEnabled()) {
      if (pending) *pending = !b->entry_;
      return b;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Bodies and their shapes

PhysicsBodyEntry* PhysicsWorld::entryFor(Collider& c) {
  bool pending = false;
  if (PhysicsBody* b = nearestBody(c.object(), &pending)) return pending ? nullptr : b->entry_;
  if (c.entry_ && c.entry_->staticCollider == &c) return c.entry_;
  auto e = std::make_unique<PhysicsBodyEntry>();
  e->staticCollider = &c;
  e->object = &c.object();
  e->order = static_cast<int>(entries_.size());
  entries_.push_back(std::move(e));
  return entries_.back().get();
}

void PhysicsWorld::syncStructure() {
  for (PhysicsBody* b : bodies_) {
    const bool alive = b->isActiveAndEnabled();
    if (alive && !b->entry_) {
      auto e = std::make_unique<PhysicsBodyEntry>();
      e->body = b;
      e->object = &b->object();
      e->order = static_cast<int>(entries_.size());
      b->entry_ = e.get();
      entries_.push_back(std::move(e));
    } else if (!alive && b->entry_) {
      destroyEntry(*b->entry_);
    }
  }
  for (Collider* c : colliders_) {
    PhysicsBodyEntry* want = c->isActiveAndEnabled() ? entryFor(*c) : nullptr;
    if (want == c->entry_) continue;
    if (PhysicsBodyEntry* old = c->entry_) {
      c->entry_ = nullptr;
      if (old->staticCollider == c) {
        old->colliders.clear();
        destroyEntry(*old);
      } else {
        old->colliders.erase(std::find(old->colliders.begin(), old->colliders.end(), c));
        old->dirty = true;
      }
    }
    if (want) {
      want->colliders.push_back(c);
      want->dirty = true;
      c->entry_ = want;
    }
  }
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->dirty) build(*entries_[i]);
  for (WheelCollider* wc : wheels_) wc->nearest_ = wc->isActiveAndEnabled() ? nearestBody(wc->object(), nullptr) : nullptr;
  bodyEntries_.clear();
  for (const auto& e : entries_)
    if (e->body) bodyEntries_.push_back(e.get());
  structureChanged_ = false;
  syncedStructure_ = scene_.structureChanges();
  syncedSwitches_ = scene_.switchChanges();
}

void PhysicsWorld::build(PhysicsBodyEntry& e) {
  std::vector<physics::ShapeDef> shapes;
  e.shapes.clear();
  e.given.clear();
  for (Collider* c : e.colliders) {
    const Vec3 scale = lossyScale(c->object());
    physics::ShapeDef s = c->shape(scale);
    const physics::Pose rel = relativePose(*e.object, c->object());
    s.localPose = {rel.position + rel.rotation * (c->center * scale), rel.rotation};
    s.layer = c->object().layer();
    s.isTrigger = c->isTrigger;
    s.userId = e.shapes.size();
    if (s.isConcave() && e.body) {
      Log::warning(where(*c) + ": a mesh or terrain under a body is left out (only static ones collide)");
      continue;
    }
    if (std::string error = physics::validate(s); !error.empty()) {
      Log::error(where(*c) + ": " + error + "; the collider is left out");
      continue;
    }
    ShapeState state;
    state.collider = c;
    state.object = &c->object();
    state.size = c->sizeKey();
    state.layer = static_cast<uint8_t>(s.layer);
    state.isTrigger = s.isTrigger;
    state.own = &c->object() == e.object;
    state.nanScale = scale != scale;
    const std::type_info& type = typeid(*c);
    state.kind = type == typeid(BoxCollider)        ? ShapeState::Kind::Box
                 : type == typeid(SphereCollider)   ? ShapeState::Kind::Sphere
                 : type == typeid(CapsuleCollider)  ? ShapeState::Kind::Capsule
                 : type == typeid(CylinderCollider) ? ShapeState::Kind::Cylinder
                                                    : ShapeState::Kind::Other;
    e.shapes.push_back(state);
    e.given.push_back({s.localPose, scale});
    shapes.push_back(std::move(s));
  }
  e.dirty = false;
  if (!e.id.isNull()) {
    world_->setShapes(e.id, shapes);
    return;
  }
  physics::BodyDef d;
  d.pose = worldPose(*e.object);
  d.shapes = std::move(shapes);
  d.userId = reinterpret_cast<uint64_t>(&e);
  if (!e.shapes.empty()) {
    d.friction = e.shapes.front().collider->friction;
    d.restitution = e.shapes.front().collider->bounciness;
  }
  if (PhysicsBody* b = e.body) {
    d.type = b->isKinematic ? physics::BodyType::Kinematic : physics::BodyType::Dynamic;
    d.mass = std::max(float(b->mass), 1e-3f);
    d.drag = std::max(float(b->drag), 0.0f);
    d.angularDrag = std::max(float(b->angularDrag), 0.0f);
    d.useGravity = b->useGravity;
    d.freezePosition = b->freezePosition;
    d.freezeRotation = b->freezeRotation;
    d.centerOfMass = b->centerOfMass_;
    d.velocity = b->velocity_;
    d.angularVelocity = b->angularVelocity_;
    e.mass = d.mass;
    e.drag = d.drag;
    e.angularDrag = d.angularDrag;
    e.useGravity = d.useGravity;
    e.kinematic = b->isKinematic;
    e.freezePosition = d.freezePosition;
    e.freezeRotation = d.freezeRotation;
  } else {
    d.type = physics::BodyType::Static;
  }
  e.id = world_->createBody(d);
  e.pose = d.pose;
  e.poseStamp = 0;
}

Vec3 PhysicsWorld::sizeKeyOf(const ShapeState& s) {
  // The common kinds by name: their table of virtual functions is a cache line more to read.
  switch (s.kind) {
    case ShapeState::Kind::Box: return static_cast<const BoxCollider*>(s.collider)->BoxCollider::sizeKey();
    case ShapeState::Kind::Sphere: return static_cast<const SphereCollider*>(s.collider)->SphereCollider::sizeKey();
    case ShapeState::Kind::Capsule: return static_cast<const CapsuleCollider*>(s.collider)->CapsuleCollider::sizeKey();
    case ShapeState::Kind::Cylinder:
      return static_cast<const CylinderCollider*>(s.collider)->CylinderCollider::sizeKey();
    case ShapeState::Kind::Other: break;
  }
  return s.collider->sizeKey();
}

void PhysicsWorld::syncBodies() {
  // Every entry's sum starts at zero (the loop below empties it after use).
  for (ConstantForce* f : forces_) {
    if (!f->isActiveAndEnabled()) continue;
    PhysicsBody* b = f->object().getComponent<PhysicsBody>();
    if (b && b->isSimulated()) b->entry_->pendingForce += f->force;
  }
  physics::PhysicsWorld& w = *world_;
  const uint64_t scales = scene_.scaleChanges();
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // What the next entries will read is fetched while this one is checked, in stages (an
    // entry, then its shapes, then their colliders and objects), so that the cache misses
    // of the check overlap instead of coming one after another.
    if (i + 3 < count) __builtin_prefetch(entries_[i + 3].get());
    if (i + 2 < count) __builtin_prefetch(entries_[i + 2]->shapes.data());
    if (i + 1 < count)
      for (const ShapeState& s : entries_[i + 1]->shapes) {
        __builtin_prefetch(reinterpret_cast<const char*>(s.collider) + 64);  // its centre and size
        __builtin_prefetch(s.object);
      }
    PhysicsBodyEntry& e = *entries_[i];
    PhysicsBody* b = e.body;
    const Vec3 pendingForce = b ? std::exchange(e.pendingForce, Vec3(0.0f)) : Vec3(0.0f);  // only bodies have forces
    if (e.id.isNull()) continue;
    if (b) {
      // Code may write what a scene file could not: keep it physical.
      const float mass = std::max(float(b->mass), 1e-3f);
      const float drag = std::max(float(b->drag), 0.0f), angularDrag = std::max(float(b->angularDrag), 0.0f);
      if (b->isKinematic != e.kinematic) w.setKinematic(e.id, e.kinematic = b->isKinematic);
      if (mass != e.mass) w.setMass(e.id, e.mass = mass);
      if (drag != e.drag || angularDrag != e.angularDrag) w.setDrag(e.id, e.drag = drag, e.angularDrag = angularDrag);
      if (b->useGravity != e.useGravity) w.setUseGravity(e.id, e.useGravity = b->useGravity);
      if (!(b->freezePosition == e.freezePosition) || !(b->freezeRotation == e.freezeRotation))
        w.setFrozen(e.id, e.freezePosition = b->freezePosition, e.freezeRotation = b->freezeRotation);
      if (pendingForce != e.force) w.setConstantForce(e.id, e.force = pendingForce);
    }
    // A kinematic body goes where its object is; a dynamic or static one jumps there
    // when something other than physics moved the object.
    const uint64_t frameAt = e.object->poseStamp();
    if (frameAt != e.poseStamp) {
      const physics::Pose now = worldPose(*e.object);
      if (!near(now, e.pose)) {
        w.setPose(e.id, now);
        e.pose = now;
      }
      e.poseStamp = frameAt;
    }
    // Colliders that moved within the body, grew, or changed layer.
    for (size_t k = 0; k < e.shapes.size(); ++k) {
      ShapeState& s = e.shapes[k];
      const Collider& c = *s.collider;
      const int shape = static_cast<int>(k);
      // On the body's own object it moves with the body (its stamp is the body's); below
      // it, the body's own moves stale the stamp, so the objects between them are asked.
      const bool placed = c.center == s.center &&
                          (s.own ? frameAt == s.placedAt
                                 : s.placedScaleAt == scales && unchangedWithin(*s.object, *e.object, s.placedAt));
      // Placed, the scale is the one given (which differs from itself only if not a number).
      const Vec3 scale = placed ? Vec3(0.0f) : lossyScale(*s.object);
      const bool scaled = placed ? s.nanScale : scale != e.given[k].scale;
      if (sizeKeyOf(s) != s.size || scaled || c.isTrigger != s.isTrigger) {
        e.dirty = true;
        continue;
      }
      if (s.object->layer() != s.layer) {
        s.layer = static_cast<uint8_t>(s.object->layer());
        w.setShapeLayer(e.id, shape, s.layer);
      }
      if (placed) {
        // The same pose as last time: it is sent again where the comparison below would
        // find it moved from itself (a rotation whose dot with itself rounds below 1).
        if (!s.own && s.resend) w.setShapePose(e.id, shape, e.given[k].localPose);
        continue;
      }
      const physics::Pose rel = relativePose(*e.object, *s.object);
      const physics::Pose local{rel.position + rel.rotation * (c.center * scale), rel.rotation};
      s.resend = false;
      if (!near(local, e.given[k].localPose)) {
        e.given[k].localPose = local;
        w.setShapePose(e.id, shape, local);
        s.resend = !near(local, local);
      }
      s.center = c.center;
      s.placedAt = s.own ? frameAt : scene_.localChanges();
      s.placedScaleAt = scales;
    }
    if (e.dirty) build(e);
  }
}

void PhysicsWorld::writeBack() {
  moving_.clear();
  for (PhysicsBodyEntry* e : bodyEntries_)
    if (!e->id.isNull() && !e->kinematic && !world_->isSleeping(e->id))
      moving_.push_back({depthOf(*e->object), e->order, e});
  // Parents first, so that a child's world pose is not moved again by its parent's.
  std::sort(moving_.begin(), moving_.end(), [](const Moving& a, const Moving& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
  });
  for (const Moving& m : moving_) {
    PhysicsBodyEntry* e = m.entry;
    const physics::Pose p = world_->pose(e->id);
    e->object->setPose(p.position, p.rotation);
    e->pose = worldPose(*e->object);
    // The body is where its object is, so the next sync need not compare them; unless a
    // rotation that compares as moved from itself makes it send the pose again each step.
    if (near(e->pose, e->pose)) e->poseStamp = e->object->poseStamp();
  }
}

// ---------------------------------------------------------------------------
// Joints

namespace {

physics::AngularLimit symmetric(const JointLimit& l) {
  const float a = std::min(std::fabs(l.limit), 180.0f);
  return {-a, a, l.bounciness, l.contactDistance};
}

// Where a joint's two bodies stand this step: own, connected (null: the world), and
// whether the joint can exist now.
struct JointEnds {
  PhysicsBody* own = nullptr;
  PhysicsBody* connected = nullptr;
  bool ready = false;
};

JointEnds endsOf(Component& joint, const Ref<PhysicsBody>& connectedBody) {
  JointEnds ends;
  if (!joint.isActiveAndEnabled()) return ends;
  ends.own = joint.object().getComponent<PhysicsBody>();
  ends.connected = connectedBody.get();
  const bool ownReady = (ends.own && ends.own->isSimulated()) && ends.own->isActiveAndEnabled();
  // A connected body that has gone leaves the joint broken, not joined to the world.
  const bool connectedReady = ends.connected ? ends.connected->isSimulated() && ends.connected->isActiveAndEnabled() &&
                                                   ends.connected != ends.own
                                             : !connectedBody.dangling();
  ends.ready = ownReady && connectedReady;
  return ends;
}

Vec3 scaled(const Vec3& local, const PhysicsBody* body) { return body ? local * lossyScale(body->object()) : local; }

// What differs between the kinds of joint: their backend definition, the fields of
// their own (syncJoint sets the bodies and anchors), what stays as it was made, and
// how the backend reports what it holds.
template <class Joint>
struct JointKind;

template <>
struct JointKind<ConfigurableJoint> {
  using Def = physics::ConfigurableJointDef;
  static void setOwnFields(const ConfigurableJoint& j, Def& d) {
    d.linearMotion = {j.xMotion, j.yMotion, j.zMotion};
    d.angularMotion = {j.angularXMotion, j.angularYMotion, j.angularZMotion};
    d.linearLimit = {std::max(0.0f, j.linearLimit.limit), std::clamp(j.linearLimit.bounciness, 0.0f, 1.0f),
                     j.linearLimit.contactDistance};
    const float low = std::clamp(j.lowAngularXLimit.limit, -180.0f, 180.0f);
    d.angularLimits[0] = {low, std::clamp(j.highAngularXLimit.limit, low, 180.0f), j.highAngularXLimit.bounciness,
                          j.highAngularXLimit.contactDistance};
    d.angularLimits[1] = symmetric(j.angularYLimit);
    d.angularLimits[2] = symmetric(j.angularZLimit);
  }
  static void keepAsMade(Def&, const Def&) {}
  static const Def& held(const physics::PhysicsWorld& w, physics::JointId id) { return w.configurableJoint(id); }
};

template <>
struct JointKind<HingeJoint> {
  using Def = physics::HingeJointDef;
  static void setOwnFields(const HingeJoint& h, Def& d) {
    d.axis = glm::length(h.axis) > 1e-6f ? h.axis : Vec3(1, 0, 0);
    d.useMotor = h.useMotor;
    d.motor = {h.motor.targetVelocity, std::max(0.0f, h.motor.force), h.motor.freeSpin};
  }
  static void keepAsMade(Def& d, const Def& made) { d.axis = made.axis; }  // fixed when made
  static const Def& held(const physics::PhysicsWorld& w, physics::JointId id) { return w.hingeJoint(id); }
};

}  // namespace

template <class Joint>
void PhysicsWorld::syncJoint(Joint& j) {
  using Kind = JointKind<Joint>;
  physics::PhysicsWorld& w = *world_;
  const JointEnds ends = endsOf(j, j.connectedBody);
  bool exists = w.isValid(j.link_.id);
  if (exists && (!ends.ready || ends.connected != j.link_.madeWith)) {
    w.destroyJoint(j.link_.id);
    exists = false;
  }
  if (!exists) j.link_.id = {};
  if (!ends.ready) return;
  typename Kind::Def d;
  d.body = ends.own->entry_->id;
  d.connectedBody = ends.connected ? ends.connected->entry_->id : physics::BodyId{};
  d.anchor = scaled(j.anchor, ends.own);
  d.connectedAnchor = scaled(j.connectedAnchor, ends.connected);
  d.autoConfigureConnectedAnchor = j.autoConfigureConnectedAnchor;
  Kind::setOwnFields(j, d);
  if (!exists) {
    j.link_.id = w.createJoint(d);
    j.link_.madeWith = ends.connected;
    j.link_.given = Kind::held(w, j.link_.id);
    if (d.autoConfigureConnectedAnchor) {  // where it was put, in the connected body's own units
      const Vec3 s = ends.connected ? lossyScale(ends.connected->object()) : Vec3(1.0f);
      j.connectedAnchor = j.link_.given.connectedAnchor / s;
    }
  } else {
    Kind::keepAsMade(d, j.link_.given);
    if (d.autoConfigureConnectedAnchor && d.anchor == j.link_.given.anchor) d.connectedAnchor = j.link_.given.connectedAnchor;
    if (!(d == j.link_.given)) {
      w.updateJoint(j.link_.id, d);
      j.link_.given = Kind::held(w, j.link_.id);
    }
  }
}

void PhysicsWorld::syncJoints() {
  for (ConfigurableJoint* j : configurableJoints_) syncJoint(*j);
  for (HingeJoint* h : hingeJoints_) syncJoint(*h);
}

// ---------------------------------------------------------------------------
// Wheels

void PhysicsWorld::syncWheels() {
  physics::PhysicsWorld& w = *world_;
  const size_t count = wheels_.size();
  for (size_t i = 0; i < count; ++i) {
    // As in syncBodies: the next wheels' fields, then their objects, fetched ahead.
    if (i + 2 < count)
      for (size_t at = 0; at < sizeof(WheelCollider); at += 64)
        __builtin_prefetch(reinterpret_cast<const char*>(wheels_[i + 2]) + at);
    if (i + 1 < count) __builtin_prefetch(&wheels_[i + 1]->object());
    WheelCollider* wc = wheels_[i];
    PhysicsBody* body = wc->nearest_;
    if (body && !body->isSimulated()) body = nullptr;
    bool exists = w.isValid(wc->link_.id);
    if (exists && body != wc->link_.madeWith) {
      w.destroyWheel(wc->link_.id);
      exists = false;
    }
    if (!exists) wc->placedAt_ = 0;
    wc->link_.madeWith = body;
    if (!body) {
      wc->link_.id = {};
      continue;
    }
    if (wc->placedScaleAt_ != scene_.scaleChanges() || !unchangedWithin(wc->object(), body->object(), wc->placedAt_)) {
      wc->mount_ = relativePose(body->object(), wc->object());
      wc->scale_ = lossyScale(wc->object());
      wc->placedAt_ = scene_.localChanges();
      wc->placedScaleAt_ = scene_.scaleChanges();
    }
    physics::WheelDef d;
    d.body = body->entry_->id;
    d.mount = wc->mount_;
    d.center = wc->center * wc->scale_;
    d.radius = std::max(float(wc->radius), 1e-3f);
    d.mass = std::max(float(wc->mass), 1e-3f);
    d.suspensionDistance = std::max(float(wc->suspensionDistance), 0.0f);
    d.spring = std::max(0.0f, wc->suspensionSpring.spring);
    d.damper = std::max(0.0f, wc->suspensionSpring.damper);
    d.targetPosition = std::clamp(wc->suspensionSpring.targetPosition, 0.0f, 1.0f);
    d.forwardFriction = wc->forwardFriction;
    d.sidewaysFriction = wc->sidewaysFriction;
    d.layerMask = w.settings().layers.row(wc->object().layer());
    if (!exists || !(d == wc->link_.given)) {
      if (std::string error = physics::validate(d); !error.empty()) {
        Log::error(where(*wc) + ": " + error + "; the wheel is left out");
        if (exists) w.destroyWheel(wc->link_.id);
        wc->link_.id = {};
        continue;
      }
      if (exists) {
        w.updateWheel(wc->link_.id, d);
      } else {
        wc->link_.id = w.createWheel(d);
        wc->sentMotorTorque_ = wc->sentBrakeTorque_ = wc->sentSteerAngle_ = WheelCollider::kUnsent;
      }
      wc->link_.given = d;
    }
    const float brake = std::max(0.0f, wc->brakeTorque);
    if (!(wc->motorTorque == wc->sentMotorTorque_)) w.setDriveTorque(wc->link_.id, wc->sentMotorTorque_ = wc->motorTorque);
    if (!(brake == wc->sentBrakeTorque_)) w.setBrakeTorque(wc->link_.id, wc->sentBrakeTorque_ = brake);
    if (!(wc->steerAngle == wc->sentSteerAngle_)) w.setSteerAngle(wc->link_.id, wc->sentSteerAngle_ = wc->steerAngle);
  }
}

}  // namespace halvaro
