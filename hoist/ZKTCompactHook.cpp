/*
 * Runs the crane's hook: stowing and releasing it, winding the cable, finding loads below and
 * turning a connected one. onUpdate reads the controls and changes plain values such as
 * limitHookG, anchorHook and motorRot; onFixedUpdate then copies them to the joints. onHook_Bool
 * splits the two modes, and a stowed hook skips everything but its button. Cargo reads the name
 * and ray hit found here, and clears nameSupportPaltform_Bool while its load hangs.
 */
#include "hoist/ZKTCompactHook.h"

#include "common/LookRotation.h"
#include "crane/ZKTCompactCrane.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

// Callers use the result unchecked, so the hook and the drum must each sit under a
// ZKTCompactCrane.
ZKTCompactCrane* ZKTCompactHook::crane() const { return object().getComponentInParent<ZKTCompactCrane>(); }

ZKTCompactCrane* ZKTCompactHook::drumCrane() const { return rotCable2->getComponentInParent<ZKTCompactCrane>(); }

bool ZKTCompactHook::carrierActive() const { return g1->carrierActive(); }

bool ZKTCompactHook::cranePowered() const { return crane()->onCraneCom_Bool; }

void ZKTCompactHook::onUpdate(float dt) {
  // Kept for UpDownHook, which takes no arguments.
  dt_ = dt;
  if (scene().controls().buttonDown("ButtonHook") && cranePowered()) OnHook();
  // Tested after the button, so a hook released in this frame already runs the steps below, and
  // one just stowed does not.
  if (onHook_Bool) return;
  UpDownHook();
  // From 2.39 down to 1.33 m at 0.6 m/s takes about 1.8 s. The test comes before the step, so the
  // last one may end slightly under the floor.
  if (anchorHook > kDriftFloor && crane()->arrowUp_Float != 0) anchorHook -= kDriftSpeed * dt;
  if (blockRay_Bool) CastRays();
  // Follows the rays so that the keys are judged against the name found in this frame.
  LoadTurnKeys();
}

void ZKTCompactHook::CastRays() {
  PhysicsWorld* world = scene().system<PhysicsWorld>();
  const Vec3 from = pointLineHook->position();
  const Vec3 down(0, -1, 0);
  // The marker: on whatever lies below but a hanging load; it stays put on a miss.
  if (auto hit = world->raycast(from, down, kMarkerReach, ~(1u << kHangingLoadLayer))) {
    // Raised 1 cm off the surface so that the marker does not flicker against it.
    decalPoint->setPosition(hit->point + 0.01f * hit->normal);
    decalPoint->setRotation(lookRotation(-hit->normal, Vec3(0, 1, 0)));
  }
  // A free load within reach.
  hitSupportPlatform = world->raycast(from, down, kTargetReach, 1u << kFreeLoadLayer);
  // The name changes only while nameSupportPaltform_Bool is true; with a load connected it stays
  // put whatever the ray finds.
  if (hitSupportPlatform) {
    if (nameSupportPaltform_Bool) nameSupportPaltform = hitSupportPlatform->object->name();
    // Cargo keeps a LineRenderer on the sling point while a load hangs, so its absence means the
    // hook is free to take one.
    if (!pointLineHook->getComponent<LineRenderer>()) connectedIm->setEnabled(true);
  } else {
    if (nameSupportPaltform_Bool) nameSupportPaltform.reset();
    connectedIm->setEnabled(false);
  }
}

void ZKTCompactHook::LoadTurnKeys() {
  const Input& in = input();
  const bool named = nameSupportPaltform.has_value();
  // Only records the request; onFixedUpdate drives the motor. Left wins if both turn keys are
  // held, and letting go of one key does not stop a turn the other still asks for.
  if (in.key(rotLeft) && in.key(abKey) && named) {
    rotPlatformBool = true;
    motorRot = targetVelosityPlatform;
  } else if (in.key(rotRight) && in.key(abKey) && named) {
    rotPlatformBool = true;
    motorRot = -targetVelosityPlatform;
  } else if (in.keyUp(rotLeft) || in.keyUp(rotRight) || (in.keyUp(abKey) && named)) {
    rotPlatformBool = false;
  }
}

void ZKTCompactHook::OnHook() {
  if (!cranePowered()) return;
  if (onHook_Bool) {
    Release();
    return;
  }
  ZKTCompactCrane* c = crane();
  // Releasing works in any crane position, but stowing needs all three readings at rest. The first
  // is compared as displayed text, so changing that label's wording would block stowing.
  const bool travelPosition = c->displayRot->text == "CENTER" && c->displayArrow == 0 && c->disArrowInt == 0;
  if (travelPosition) Stow();
}

void ZKTCompactHook::Release() {
  Object& hook = object();
  // Stow removes these same three components.
  auto* body = hook.addComponent<PhysicsBody>();
  auto* force = hook.addComponent<ConstantForce>();
  auto* joint = hook.addComponent<ConfigurableJoint>();
  body->mass = 20.0f;
  body->drag = 1.1f;
  force->force = Vec3(0, -0.01f, 0);
  // A rope along the hook's own y: it neither slides sideways nor twists, and swings free.
  joint->xMotion = JointMotion::Locked;
  joint->yMotion = JointMotion::Limited;
  joint->zMotion = JointMotion::Locked;
  joint->angularYMotion = JointMotion::Locked;
  joint->angularXMotion = joint->angularZMotion = JointMotion::Free;
  joint->connectedBody = rigArrow;
  joint->autoConfigureConnectedAnchor = false;
  joint->anchor = Vec3(0, kReleaseAnchor, 0);
  joint->connectedAnchor = Vec3(0, -0.5f, 0.06f);
  joint->linearLimit = JointLimit{limitHookG, 0, 0};  // the cable keeps its length across a stow
  // Must match the joint's anchor above, because the next fixed step writes anchorHook over it.
  anchorHook = kReleaseAnchor;
  decalPoint->setActive(true);
  onHook_Bool = false;
  PanelPluma->setActive(true);
  PanelPatas->setActive(false);
}

void ZKTCompactHook::Stow() {
  Object& hook = object();
  // The force and joint go before the body they act on, and all physics is gone before the hook is
  // moved to its stowage pose.
  if (auto* force = hook.getComponent<ConstantForce>()) force->destroy();
  if (auto* joint = hook.getComponent<ConfigurableJoint>()) joint->destroy();
  if (auto* body = hook.getComponent<PhysicsBody>()) body->destroy();
  hook.setPosition(startPointHook->position());
  // Copying a local rotation is right only because the hook and startPointHook share a parent.
  hook.setLocalRotation(startPointHook->localRotation());
  decalPoint->setActive(false);
  onHook_Bool = true;
  PanelPluma->setActive(false);
  PanelPatas->setActive(true);
  // A stowed hook no longer reaches UpDownHook, so the winch sound has to be stopped here.
  WinchSound(false);
}

void ZKTCompactHook::UpDownHook() {
  if (!cranePowered() || !carrierActive()) return;
  VirtualControls& controls = scene().controls();
  // Paying out stops while the hook touches something, which keeps slack from building up; winding
  // in is still allowed. At 0.5 m/s and a 0.02 s frame, one step is 1 cm of cable.
  if (controls.axisDown("VertSuvBaja") && hookOnCollision) {
    limitHookG += speedHook * dt_;
    // Multiplying on the right turns the drum about its own x axis; winding in uses the opposite
    // angle.
    rotCable2->setLocalRotation(rotCable2->localRotation() * quatAngleAxis(speedRotCable * dt_, Vec3(1, 0, 0)));
  } else if (controls.axisUp("VertSuvBaja") && limitHookG > 0) {
    limitHookG -= speedHook * dt_;
    rotCable2->setLocalRotation(rotCable2->localRotation() * quatAngleAxis(-speedRotCable * dt_, Vec3(1, 0, 0)));
  } else {
    drumCrane()->rotCable2_Bool = false;
    WinchSound(false);
    return;
  }
  drumCrane()->rotCable2_Bool = true;
  crane()->SoundPitchCrane();
  WinchSound(true);
}

void ZKTCompactHook::WinchSound(bool running) {
  // Acts on changes only, since UpDownHook calls this every frame and Play would otherwise restart
  // the clip each time.
  if (running == winchRunning_) return;
  // Recorded before the source is checked, so the state stays right without a sound.
  winchRunning_ = running;
  AudioSource* source = winchSound.get();
  if (!source) return;
  if (running) {
    source->Play();
  } else {
    source->Stop();
    if (winchStopClip) source->PlayOneShot(winchStopClip);
  }
}

void ZKTCompactHook::onFixedUpdate(float dt) {
  if (!onHook_Bool) {
    if (auto* joint = object().getComponent<ConfigurableJoint>()) {
      // Hoisting and drift take effect here, once per physics step.
      joint->linearLimit = JointLimit{limitHookG, 0, 0};
      joint->anchor = Vec3(0, anchorHook, 0);
    }
  }
  // The load's motor, found by the load's name (the rest is skipped without one).
  if (nameSupportPaltform_Bool || !nameSupportPaltform) return;
  Object* load = scene().findByName(*nameSupportPaltform);
  HingeJoint* hinge = load ? load->getComponent<HingeJoint>() : nullptr;
  if (!hinge) return;
  if (rotPlatformBool) {
    if (!carrierActive()) return;
    // motorRot carries the direction by its sign, +30 or -30 degrees a second by default; speedRot
    // limits the torque.
    hinge->motor = JointMotor{motorRot, speedRot, false};
    hinge->useMotor = true;
  } else {
    hinge->useMotor = false;
  }
}

// hitSupportPlatform is not listed, as the next target ray fills it in again.
void ZKTCompactHook::describe(ClassInfo<ZKTCompactHook>& c) {
  using S = ZKTCompactHook;
  c.field("rigArrow", &S::rigArrow);
  c.field("speedHook", &S::speedHook);
  c.field("startPointHook", &S::startPointHook);
  c.field("pointLineHook", &S::pointLineHook);
  c.field("rotCable2", &S::rotCable2);
  c.field("speedRotCable", &S::speedRotCable);
  c.field("decalPoint", &S::decalPoint);
  c.field("connectedIm", &S::connectedIm);
  c.field("g1", &S::g1);
  c.field("PanelPluma", &S::PanelPluma);
  c.field("PanelPatas", &S::PanelPatas);
  c.field("rotLeft", &S::rotLeft);
  c.field("rotRight", &S::rotRight);
  c.field("abKey", &S::abKey);
  c.field("speedRot", &S::speedRot);
  c.field("winchSound", &S::winchSound).optional();
  c.field("winchStopClip", &S::winchStopClip).optional();
  c.field("onHook_Bool", &S::onHook_Bool);
  c.field("blockRay_Bool", &S::blockRay_Bool);
  c.field("limitHookG", &S::limitHookG);
  c.field("hookOnCollision", &S::hookOnCollision);
  c.field("anchorHook", &S::anchorHook);
  c.field("nameSupportPaltform", &S::nameSupportPaltform);
  c.field("nameSupportPaltform_Bool", &S::nameSupportPaltform_Bool);
  c.field("motorRot", &S::motorRot);
  c.field("targetVelosityPlatform", &S::targetVelosityPlatform);
  c.field("rotPlatformBool", &S::rotPlatformBool);
}

}  // namespace halvaro
