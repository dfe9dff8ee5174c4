/*
 * Hangs a load from the crane's hook, lets it go and fixes it to a surface it comes to rest on.
 * Each frame handles the button first, then redraws the slings of a hanging load, then looks for a
 * surface below. connectedS_Bool holds the physical state, while blockKey decides what the next
 * press does. The hook supplies the load's name, the ray distance and the body to hang from, and
 * Cargo in turn tells the hook when to hold that name.
 */
#include "hoist/Cargo.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"
#include "hoist/ZKTCompactHook.h"

namespace halvaro {

namespace {

// The tag is checked on contact and the layer by the downward probe; a load is fixed only when
// both agree.
bool acceptsLoads(const Object& o) { return o.tag() == "OnCargoTrailer" || o.tag() == "Platform"; }

}  // namespace

void Cargo::onUpdate(float dt) {
  ConnectCheck();
  if (!connectedS_Bool) LineRen();
  SetDownCheck();
}

// One press does one thing: a press held over several frames counts in its first only.
void Cargo::ConnectCheck() {
  if (!scene().controls().buttonDown("Conexion")) return;
  ZKTCompactHook& hook = *scriptM2;
  const bool named = hook.nameSupportPaltform && *hook.nameSupportPaltform == object().name();
  const bool live = scriptM3->carrierActive();
  // First press: blockKey true, so the load attaches and blockKey turns false. Second press: it
  // releases and blockKey turns true again.
  if (blockKey) {
    if (!named || !live) return;
    // These three must be set before ConnectedS, which builds the hinge and slings from them.
    m_PointLineHook = hook.pointLineHook;
    m_rigidbody = hook.object().getComponent<PhysicsBody>();
    m_distanceHook = hook.hitSupportPlatform ? hook.hitSupportPlatform->distance : 0;
    ConnectedS();
    // Holds the hook's name. The load is about to leave layer 12, so the target ray would miss it
    // and clear the name that both the release and the load's motor depend on.
    hook.nameSupportPaltform_Bool = false;
    blockKey = false;
  } else if (named && !connectedS_Bool && live) {
    ConnectedS();
    hook.nameSupportPaltform_Bool = true;
    blockKey = true;
  }
}

void Cargo::SetDownCheck() {
  PhysicsWorld* world = scene().system<PhysicsWorld>();
  auto hit = world->probe(object().position(), Vec3(0, -1, 0), kSetDownReach, 1u << kSurfaceLayer);
  if (!hit) {
    OnTrailer = false;
    return;
  }
  // Stays false while hanging, which is what lets ConnectedS release the load over a surface.
  OnTrailer = connectedS_Bool;
  if (!connectedS_Bool || object().getComponent<LineRenderer>() || !onColTrailer_Bool) return;
  // Prefers the object that owns the surface's body, so that the load rides along when that body
  // moves.
  Object* surface = hit->bodyObject ? hit->bodyObject.get() : hit->object.get();
  if (object().parent() == surface && !object().getComponent<PhysicsBody>()) return;  // fixed already
  object().setParent(surface, true);
  if (auto* force = object().getComponent<ConstantForce>()) force->destroy();
  if (auto* body = object().getComponent<PhysicsBody>()) body->destroy();
  Clank();
}

void Cargo::ConnectedS() {
  Object& load = object();
  if (connectedS_Bool) {
    // A load fixed to a trailer is still its child and must leave it before it can hang.
    load.setParent(nullptr, true);
    m_PointLineHook->addComponent<LineRenderer>();
    // Setting down destroyed the body, so a load lifted again gets 50 kg and drag 2, whatever it
    // had before.
    if (!load.getComponent<PhysicsBody>()) {
      auto* body = load.addComponent<PhysicsBody>();
      body->mass = kAddedMass;
      body->drag = kAddedDrag;
    }
    auto* hinge = load.addComponent<HingeJoint>();
    hinge->connectedBody = m_rigidbody;
    hinge->axis = Vec3(0, 1, 0);
    // With the ray hit 2.5 m below the sling point, the hinge sits 2.5 m above the load's origin.
    hinge->anchor = Vec3(0, m_distanceHook, 0);
    hinge->autoConfigureConnectedAnchor = false;
    hinge->connectedAnchor = m_PointLineHook->localPosition();
    SetLayers(kHangingLayer, kHangingLayer);
    if (scriptM2->connectedIm->enabled()) scriptM2->connectedIm->setEnabled(false);
    if (auto* force = load.getComponent<ConstantForce>()) force->destroy();
    connectedS_Bool = false;
    Clank();
    return;
  }
  if (OnTrailer) return;
  if (auto* hinge = load.getComponent<HingeJoint>()) hinge->destroy();
  if (auto* slings = m_PointLineHook->getComponent<LineRenderer>()) slings->destroy();
  // Attaching and setting down both remove this force again.
  load.addComponent<ConstantForce>()->force = Vec3(0, -0.02f, 0);
  // Only the load itself returns to layer 12, so the name the target ray reads is the load's and
  // not a child's.
  SetLayers(kFreeLayer, 0);
  connectedS_Bool = true;
}

// The load's own layer and its direct children's.
void Cargo::SetLayers(int own, int children) {
  object().setLayer(own);
  for (Object* child : object().children()) child->setLayer(children);
}

void Cargo::LineRen() {
  auto* slings = m_PointLineHook->getComponent<LineRenderer>();
  if (!slings) return;
  slings->startWidth = m_StartWidth;
  slings->endWidth = m_EndWidth;
  Object* hook = m_PointLineHook.get();
  // Going back to the hook between load points draws four separate slings, with no line from one
  // load point to the next.
  slings->setPositionsAt({hook, pointLine1.get(), hook, pointLine2.get(), hook, pointLine3.get(), hook,
                          pointLine4.get()});
  slings->material = matLine;
}

void Cargo::onFixedUpdate(float dt) {
  if (connectedS_Bool) return;
  // Repeated each step so that the hinge follows the sling point if it moves on the hook.
  if (auto* hinge = object().getComponent<HingeJoint>()) hinge->connectedAnchor = m_PointLineHook->localPosition();
}

void Cargo::onContactBegin(const Collision& c) {
  if (c.other && acceptsLoads(*c.other)) onColTrailer_Bool = true;
}

void Cargo::onContactEnd(const Collision& c) {
  if (c.other && acceptsLoads(*c.other)) onColTrailer_Bool = false;
}

void Cargo::Clank() {
  if (AudioSource* s = clankSound.get()) s->Play();
}

// The hook's body and sling point are optional because attaching fills them in. A scene that
// starts with a hanging load must supply the sling point, as the slings use it at once. Calling
// ConnectedS directly changes neither blockKey nor the hook's hold on the name.
void Cargo::describe(ClassInfo<Cargo>& c) {
  using S = Cargo;
  c.field("scriptM2", &S::scriptM2);
  c.field("scriptM3", &S::scriptM3);
  c.field("connectedS_Bool", &S::connectedS_Bool);
  c.field("m_rigidbody", &S::m_rigidbody).optional();
  c.field("m_distanceHook", &S::m_distanceHook);
  c.field("blockKey", &S::blockKey);
  c.field("OnTrailer", &S::OnTrailer);
  c.field("onColTrailer_Bool", &S::onColTrailer_Bool);
  c.field("m_PointLineHook", &S::m_PointLineHook).optional();
  c.field("matLine", &S::matLine).optional();
  c.field("m_StartWidth", &S::m_StartWidth);
  c.field("m_EndWidth", &S::m_EndWidth);
  c.field("pointLine1", &S::pointLine1);
  c.field("pointLine2", &S::pointLine2);
  c.field("pointLine3", &S::pointLine3);
  c.field("pointLine4", &S::pointLine4);
  c.field("clankSound", &S::clankSound).optional();
  c.operation("ConnectedS", &S::ConnectedS);
  c.operation("LineRen", &S::LineRen);
}

}  // namespace halvaro
