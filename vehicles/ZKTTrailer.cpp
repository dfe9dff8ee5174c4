/*
 * Couples a trailer to the tractor by adding a joint at run time and uncouples it by destroying
 * that joint. onUpdate handles both requests and sets two flags: connected_Bool, which says
 * whether coupling is possible, and supoort_Bool, which picks the landing-gear target.
 * onLateUpdate acts on the result: it moves the gear, copies the tractor's lamps and sets the
 * body's kinematic state. DisconectedTruck finishes an uncoupling after a delay. The tractor's
 * coupling probe reads connected_Bool and holdsCouplingJoint to decide what to offer the driver.
 */
#include "vehicles/ZKTTrailer.h"

#include "common/MoveTowards.h"
#include "engine/scene/ClassInfo.h"
#include "vehicles/ZKTTruckController.h"

namespace halvaro {

// Gates coupling and uncoupling, and decides whether a coupled trailer is simulated or kinematic.
bool ZKTTrailer::truckActive() const { return mScript->truckActive(); }

bool ZKTTrailer::holdsCouplingJoint() const {
  // A joint without a connected body does not count as coupled, and a missing joint gives false.
  ConfigurableJoint* joint = object().getComponent<ConfigurableJoint>();
  return joint && joint->connectedBody;
}

void ZKTTrailer::onStart() {
  Vec3 marker = centerOfMass->localPosition();
  // The marker is in unscaled local units: (0, 1, 2) under a scale of (2, 2, 2) gives (0, 2, 4).
  rigTrailer->setCenterOfMass(marker * object().localScale());  // component by component
  Vec3 gear = supoortTransform->localPosition();
  // Both targets keep the gear's starting x and z, so it only travels vertically.
  m_For = Vec3(gear.x, supoortFor, gear.z);
  m_Back = Vec3(gear.x, supoortBack, gear.z);
}

void ZKTTrailer::Motor() {
  for (WheelCollider* w : {wColL1.get(), wColL2.get(), wColL3.get(), wColR1.get(), wColR2.get(), wColR3.get()})
    w->motorTorque = 0.02f;  // a creep torque only: the trailer has no drive
}

void ZKTTrailer::onUpdate(float dt) {
  Motor();
  // Both branches below use this pointer unchecked, so the truck object must carry a
  // ZKTTruckController.
  ZKTTruckController* tractor = truck->getComponent<ZKTTruckController>();
  if (scene().controls().buttonDown("Acoplado") && connected_Bool && truckActive()) {
    soundTrailer->Play();
    // Holds the present relative pose, but for a turn of up to 100 degrees either way
    // about the trailer's vertical (the joint's secondary axis).
    auto* joint = object().addComponent<ConfigurableJoint>();
    // No linear play is left; only the angular axes may move.
    joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
    joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = JointMotion::Limited;
    // From here holdsCouplingJoint is true, which makes the tractor's probe withdraw the
    // "Acoplado" button.
    joint->connectedBody = truck->getComponent<PhysicsBody>();
    joint->angularYLimit = JointLimit{100, 0, 0};
    tractor->connectedImGreen->setEnabled(false);
    connectedImWhite->setEnabled(true);
    supoort_Bool = true;
    // Must run before connected_Bool is cleared: DET picks the trailer points while the flag is
    // true and would pick the wheel points afterwards.
    DET();
    connected_Bool = false;
  } else if (input().keyDown(connected) && !connected_Bool && truckActive()) {
    // connected_Bool is false here, so the detail objects go back to the wheel points.
    DET();
    if (auto* joint = object().getComponent<ConfigurableJoint>()) joint->destroy();
    tractor->connectedImGreen->setEnabled(true);
    // The string must match the name registered in describe.
    startSequence("DisconectedTruck");
    connectedImWhite->setEnabled(false);
  }
}

Sequence ZKTTrailer::DisconectedTruck() {
  supoort_Bool = false;
  co_await waitSeconds(0.7);
  // Set only after the 0.7 second wait, so "Acoplado" cannot couple the trailer again at once,
  // while the gear is already heading for its free height.
  connected_Bool = true;
  soundTrailer->Play();
}

void ZKTTrailer::DET() {
  if (connected_Bool) {
    det2->setPose(pointDet2Trailer->position(), pointDet2Trailer->rotation());
    det4->setPose(pointDet4Trailer->position(), pointDet4Trailer->rotation());
  } else {
    det2->setPose(pointDet2Wheel->position(), pointDet2Wheel->rotation());
    det4->setPose(pointDet4Wheel->position(), pointDet4Wheel->rotation());
  }
}

void ZKTTrailer::UpdateWheel(WheelCollider& wheel, Object& visual) { copyWheelPose(wheel, visual); }

void ZKTTrailer::UpdateWheelPoses() {
  UpdateWheel(*wColL1, *wTransformL1);
  UpdateWheel(*wColL2, *wTransformL2);
  UpdateWheel(*wColL3, *wTransformL3);
  UpdateWheel(*wColR1, *wTransformR1);
  UpdateWheel(*wColR2, *wTransformR2);
  UpdateWheel(*wColR3, *wTransformR3);
}

void ZKTTrailer::onLateUpdate(float dt) {
  // At a speed reading of exactly zero the visuals keep their last pose.
  if (speedKmh(rigTrailer->velocity()) != 0) UpdateWheelPoses();

  // The tractor's lamps, as its light step left them this frame.
  ZKTTruckController* tractor = truck->getComponent<ZKTTruckController>();
  // The first lamp stands for the whole list; the empty check comes first because front() on an
  // empty vector is undefined.
  bool blink = !tractor->trunSignal.empty() && lampOn(tractor->trunSignal.front());
  switchLamp(trunSignalL, blink);
  switchLamp(trunSignalR, blink);
  // One tractor lamp drives a pair here: braceBL for both brake lamps, reversBR for both reverse
  // lamps.
  switchLamp(braceL, lampOn(tractor->braceBL));
  switchLamp(braceR, lampOn(tractor->braceBL));
  switchLamp(reversL, lampOn(tractor->reversBR));
  switchLamp(reversR, lampOn(tractor->reversBR));

  Vec3 target = supoort_Bool ? m_Back : m_For;
  // The third argument is this frame's travel: a speed of 0.5 with dt 0.02 gives 0.01 local units.
  supoortTransform->setLocalPosition(moveTowards(supoortTransform->localPosition(), target, speedSupoort * dt));

  // Without a joint the flag is not touched, so a free trailer keeps the value written last.
  if (holdsCouplingJoint()) rigTrailer->isKinematic = !truckActive();
}

void ZKTTrailer::describe(ClassInfo<ZKTTrailer>& c) {
  using S = ZKTTrailer;
  c.field("mScript", &S::mScript);
  c.field("wColL1", &S::wColL1);
  c.field("wColL2", &S::wColL2);
  c.field("wColL3", &S::wColL3);
  c.field("wColR1", &S::wColR1);
  c.field("wColR2", &S::wColR2);
  c.field("wColR3", &S::wColR3);
  c.field("wTransformL1", &S::wTransformL1);
  c.field("wTransformL2", &S::wTransformL2);
  c.field("wTransformL3", &S::wTransformL3);
  c.field("wTransformR1", &S::wTransformR1);
  c.field("wTransformR2", &S::wTransformR2);
  c.field("wTransformR3", &S::wTransformR3);
  c.field("rigTrailer", &S::rigTrailer);
  c.field("centerOfMass", &S::centerOfMass);
  c.field("motorTrailer", &S::motorTrailer);
  c.field("reversL", &S::reversL);
  c.field("reversR", &S::reversR);
  c.field("braceL", &S::braceL);
  c.field("braceR", &S::braceR);
  c.field("trunSignalL", &S::trunSignalL);
  c.field("trunSignalR", &S::trunSignalR);
  c.field("supoortTransform", &S::supoortTransform);
  c.field("supoortFor", &S::supoortFor);
  c.field("supoortBack", &S::supoortBack);
  // Registered like the settings, but onStart overwrites both targets from supoortFor and
  // supoortBack.
  c.field("m_For", &S::m_For);
  c.field("m_Back", &S::m_Back);
  c.field("speedSupoort", &S::speedSupoort);
  c.field("supoort_Bool", &S::supoort_Bool);
  c.field("connected", &S::connected);
  c.field("connected_Bool", &S::connected_Bool);
  c.field("truck", &S::truck);
  c.field("soundTrailer", &S::soundTrailer);
  c.field("pointDet2Trailer", &S::pointDet2Trailer);
  c.field("pointDet4Trailer", &S::pointDet4Trailer);
  c.field("pointDet2Wheel", &S::pointDet2Wheel);
  c.field("pointDet4Wheel", &S::pointDet4Wheel);
  c.field("det2", &S::det2);
  c.field("det4", &S::det4);
  c.field("connectedImWhite", &S::connectedImWhite);
  c.operation("Motor", &S::Motor);
  c.operation("DET", &S::DET);
  c.operation("UpdateWheelPoses", &S::UpdateWheelPoses);
  c.sequence("DisconectedTruck", &S::DisconectedTruck);
}

}  // namespace halvaro
