/*
 * Runs the tractor each frame: it reads the axes, then moves the wheel visuals, drives, steers,
 * brakes, and updates lights, sound, ride height and the coupling probe in that order. State
 * carries over between frames: the reverse latch and the brake lamps left by one frame steer the
 * braking of the next, and the ride-height bounds are tested against the height recorded before.
 * dt_ serves both the engine pitch and the ride-height step. The probe enables or disables
 * trailers and shows or hides the coupling button, while the trailer itself makes the joint.
 */
#include "vehicles/ZKTTruckController.h"

#include <algorithm>
#include <cmath>

#include "common/Colors.h"
#include "engine/scene/ClassInfo.h"
#include "vehicles/ZKTTrailer.h"

namespace halvaro {

namespace {
// A layer mask has one bit per layer, so 1 << 10 (1024) selects layer 10 alone.
constexpr int kCouplingLayerMask = 1 << 10;  // the trailers' coupling colliders
}

std::array<WheelCollider*, 6> ZKTTruckController::wheels() const {
  return {wheelColFL.get(), wheelColFR.get(), wheelColBL1.get(), wheelColBL2.get(), wheelColBR1.get(), wheelColBR2.get()};
}

// The driven wheels. The front pair only steers and brakes.
std::array<WheelCollider*, 4> ZKTTruckController::rearWheels() const {
  return {wheelColBL1.get(), wheelColBL2.get(), wheelColBR1.get(), wheelColBR2.get()};
}

void ZKTTruckController::onStart() {
  trucRig->setCenterOfMass(centerOfMass->localPosition());
  matLight->DisableKeyword("_EMISSION");
}

void ZKTTruckController::onUpdate(float dt) {
  dt_ = dt;
  VirtualControls& controls = scene().controls();
  m_Vertical = controls.axis("VertiManejoTr");
  m_Horizontal = controls.axis("HoriManejoTr");
  // Comes first, so the visuals show the wheels as they were before this frame's torque and
  // steering are written.
  UpdateWheelPoses();
  Motor();
  Steer();
  Brace();
  Light();
  SoundEngine();
  RideHeight();
  speedTruck->text = std::to_string(speedKmh(trucRig->velocity()));
  CouplingProbe();
}

// --- Drive ---

void ZKTTruckController::Motor() {
  float torque = (spotrMotor_Bool ? motor : spotrMotor) * m_Vertical;
  for (WheelCollider* w : rearWheels()) w->motorTorque = torque;

  Vec3 v = trucRig->velocity();
  // The length covers all three axes, so falling speed is capped along with driving speed.
  if (glm::length(v) > maxMotor) trucRig->setVelocity(glm::normalize(v) * maxMotor);

  // Takes effect on the next frame, since the torque above is already written.
  if (input().keyDown(sportMotor)) spotrMotor_Bool = false;
  else if (input().keyUp(sportMotor)) spotrMotor_Bool = true;
}

void ZKTTruckController::Steer() {
  wheelColFL->steerAngle = steer * m_Horizontal;
  wheelColFR->steerAngle = steer * m_Horizontal;
}

// The steps write the same brakeTorque fields, so a later step overrides an earlier one. Pulling
// the stick back while rolling forward first brakes, as revers_Bool is false. Once wheelColBR2
// drops below 5 rpm the latch turns true, and on the next frame step 1 clears the brakes instead,
// so the negative motor torque can drive backwards. Reverse rolling has a negative rpm, which
// keeps the latch set; any forward throttle resets it.
void ZKTTruckController::Brace() {
  // 1. Stick braking, unless the reverse latch lets backward throttle drive backwards.
  if (m_Vertical < 0 && !revers_Bool) {
    // Proportional to the stick: with brace 900 and an input of -0.5 the front wheels get 450 and
    // each rear wheel 450 / 1.8 = 250.
    float front = brace * std::abs(m_Vertical);
    wheelColFL->brakeTorque = front;
    wheelColFR->brakeTorque = front;
    for (WheelCollider* w : rearWheels()) w->brakeTorque = front / 1.8f;
  } else if (bracKeye_Bool) {
    // Skipped while the button is held, because the button's torque is written only on the press
    // and would be wiped here on the next frame.
    for (WheelCollider* w : wheels()) w->brakeTorque = 0;
  }
  // 2. Idle brakes on the rear axles, only while the brake lights are off.
  if (!lampOn(braceBL) && m_Vertical == 0) {
    // Any backward roll is below 0.5 and gets T. From 0.5 up to 6.0 neither torque is written, so
    // at 3 rpm the rear wheels keep what step 1 left, which is zero when the button is not held.
    float rate = wheelColFL->rpm();
    if (rate < 0.5f)
      for (WheelCollider* w : rearWheels()) w->brakeTorque = T;  // holding
    else if (rate > 6.0f)
      for (WheelCollider* w : rearWheels()) w->brakeTorque = M;  // coasting
  }
  // 3. Reverse latch, used by step 1 of the next frame.
  revers_Bool = m_Vertical <= 0 && wheelColBR2->rpm() < 5.0f;
  // 4. Brake button.
  VirtualControls& controls = scene().controls();
  // Acts on the press and release edges only; between them the torque stays because bracKeye_Bool
  // keeps step 1 from clearing it.
  if (controls.buttonDown("frenoTr")) {
    for (WheelCollider* w : wheels()) w->brakeTorque = maxBrace;
    switchLamp(braceBL, true);
    switchLamp(braceBR, true);
    brakeIm->color = colors::kIndicatorBrake;
    bracKeye_Bool = false;
  } else if (controls.buttonUp("frenoTr")) {
    for (WheelCollider* w : rearWheels()) w->brakeTorque = 0;  // the front ones on a later frame
    switchLamp(braceBL, false);
    switchLamp(braceBR, false);
    brakeIm->color = colors::kIndicatorOff;
    // Lets step 1 clear all six wheels again from the next frame on, which is how the front brakes
    // come off unless the stick is braking.
    bracKeye_Bool = true;
  }
}

void ZKTTruckController::UpdateWheel(WheelCollider& wheel, Object& visual) { copyWheelPose(wheel, visual); }

void ZKTTruckController::UpdateWheelPoses() {
  UpdateWheel(*wheelColFL, *wheelFL);
  UpdateWheel(*wheelColFR, *wheelFR);
  UpdateWheel(*wheelColBL1, *wheelBL1);
  UpdateWheel(*wheelColBL2, *wheelBL2);
  UpdateWheel(*wheelColBR1, *wheelBR1);
  UpdateWheel(*wheelColBR2, *wheelBR2);
}

// --- Lights and sound ---

void ZKTTruckController::Light() {
  checkRevers_int = static_cast<int>(wheelColFL->rpm());  // truncated toward zero
  // Runs after Brace, so the button has already set its lamps. What is left in braceBL decides on
  // the next frame whether step 2 of Brace may apply the idle brakes.
  reverseAndBrakeLights(checkRevers_int, m_Vertical, reversBL, reversBR, braceBL, braceBR);
  if (input().keyDown(headlightsKey))
    toggleHeadlights(headlights, lightIm, matLight, headlightsSound, headlightsKey_Bool);
  if (input().keyDown(trunSignalKey))
    toggleTurnSignals(*this, "TrunSignalIE", trunSignal, turnSignalIm, trunSignalSound, trunSignal_Bool);
}

Sequence ZKTTruckController::TrunSignalIE() { return blinkTurnSignals(trunSignal, turnSignalIm); }

void ZKTTruckController::SoundEngine() {
  // Unlike the poses and torques, the engine speed rests on just two wheels, one steered and one
  // driven.
  engineRPM = engineSpeed(wheelColFL->rpm(), wheelColBR1->rpm(), gearShiftRate, minEngineRPM, maxEngineRPM, currentGear);
  motorSound->setPitch(enginePitch(engineRPM, minEngineRPM, maxEngineRPM, 1.0f, motorSound->pitch(), dt_));
}

// --- Ride height ---

void ZKTTruckController::RideHeight() {
  Input& in = input();
  // Raising lowers the wheel centres, so it is allowed until the recorded height reaches
  // minWheelUp. With both keys held, raising wins as long as there is travel left.
  if (in.key(wheelUpKey) && maxminWheelUp > minWheelUp) {
    wheelUpTruck_Bool = true;
    WheelUpTruck();
  } else if (in.key(wheelDownKey) && maxminWheelUp < maxWheelUp) {
    wheelUpTruck_Bool = false;
    WheelUpTruck();
  } else if (in.keyUp(wheelUpKey) || in.keyUp(wheelDownKey)) {
    // Stop has to come before the one-shot, since it would silence that as well.
    wheelUpSound->Stop();
    wheelUpSound->PlayOneShot(clip2, 1.0f);
    rideRunning_ = false;
  }
  // Separate from the chain above, so the sound starts on the same frame as the first movement. If
  // the key is pressed at a bound with no travel left, the check below stops it again at once.
  if (in.keyDown(wheelUpKey) || in.keyDown(wheelDownKey)) {
    wheelUpSound->clip = clip1;
    wheelUpSound->Play();
    rideRunning_ = true;
  }
  // At a bound the running sound stops. Stop() silences one-shots too, so only while the
  // running sound is on: the stop sound of a release at the bound plays out.
  if ((maxminWheelUp == minWheelUp || maxminWheelUp == maxWheelUp) && rideRunning_) {
    wheelUpSound->Stop();
    rideRunning_ = false;
  }
  // Sets an overshoot to the exact bound, which lets the equality test above work on floats. With
  // a minimum of 0.1, a step from 0.105 to 0.095 is recorded as 0.1, and the sound stops on the
  // next frame. std::clamp needs minWheelUp to be no greater than maxWheelUp.
  maxminWheelUp = std::clamp(maxminWheelUp, minWheelUp, maxWheelUp);
}

// Needs wheelUpTruck_Bool set beforehand, as RideHeight does. A speed of 0.2 with dt 0.02 moves
// the centres by -0.004 when raising and +0.004 when lowering.
void ZKTTruckController::WheelUpTruck() {
  // A lower suspension centre pushes the body up: the raise key moves the centres down.
  float step = speedWheelUp * dt_ * (wheelUpTruck_Bool ? -1.0f : 1.0f);
  for (WheelCollider* w : wheels()) {
    w->center.y += step;
    // Overwritten on each pass, so the value that remains is that of BR2, the last in wheels(),
    // and the bounds are judged by that wheel. Equal steps preserve any height difference between
    // wheels.
    maxminWheelUp = w->center.y;
  }
}

// --- Coupling probe ---

void ZKTTruckController::CouplingProbe() {
  VirtualControls& controls = scene().controls();
  PhysicsWorld* world = scene().system<PhysicsWorld>();
  // Looks straight up in world space, one unit far, from the marker on the tractor.
  std::optional<RaycastHit> hit = world->probe(rayTruck->position(), Vec3(0, 1, 0), 1.0f, kCouplingLayerMask);
  if (hit) {
    // The collider sits on a child, so the trailer component is looked up on its parent; a hit
    // without an object or parent enables nothing.
    Object* parent = hit->object ? hit->object->parent() : nullptr;
    if (ZKTTrailer* trailer = parent ? parent->getComponent<ZKTTrailer>() : nullptr) trailer->setEnabled(true);
    // Goes through the whole list, not just the trailer that was hit. During the wait after
    // uncoupling, once the joint is gone, neither test holds, so the indicator and button stay as
    // they are.
    for (auto& t : trailerScript) {
      if (t->connected_Bool) {
        connectedImGreen->setEnabled(true);
        controls.setVisible("Acoplado", true);
      }
      if (t->holdsCouplingJoint()) {
        connectedImGreen->setEnabled(false);
        controls.setVisible("Acoplado", false);
      }
    }
  } else {
    // Only free trailers are disabled. A coupled one has connected_Bool false and stays enabled,
    // as it still has to take the uncoupling key and copy the lamps.
    for (auto& t : trailerScript)
      if (t->connected_Bool) t->setEnabled(false);
    connectedImGreen->setEnabled(false);
    controls.setVisible("Acoplado", false);
  }
}

// Binds names to members, run-time state included. Motor, RideHeight, CouplingProbe, dt_ and
// rideRunning_ are not registered.
void ZKTTruckController::describe(ClassInfo<ZKTTruckController>& c) {
  using S = ZKTTruckController;
  c.field("trucRig", &S::trucRig);
  c.field("centerOfMass", &S::centerOfMass);
  c.field("wheelColFL", &S::wheelColFL);
  c.field("wheelColFR", &S::wheelColFR);
  c.field("wheelColBL1", &S::wheelColBL1);
  c.field("wheelColBL2", &S::wheelColBL2);
  c.field("wheelColBR1", &S::wheelColBR1);
  c.field("wheelColBR2", &S::wheelColBR2);
  c.field("wheelFL", &S::wheelFL);
  c.field("wheelFR", &S::wheelFR);
  c.field("wheelBL1", &S::wheelBL1);
  c.field("wheelBL2", &S::wheelBL2);
  c.field("wheelBR1", &S::wheelBR1);
  c.field("wheelBR2", &S::wheelBR2);
  c.field("motor", &S::motor);
  c.field("maxMotor", &S::maxMotor);
  c.field("spotrMotor", &S::spotrMotor);
  c.field("steer", &S::steer);
  c.field("brace", &S::brace);
  c.field("maxBrace", &S::maxBrace);
  c.field("m_Vertical", &S::m_Vertical);
  c.field("m_Horizontal", &S::m_Horizontal);
  c.field("spotrMotor_Bool", &S::spotrMotor_Bool);
  c.field("revers_Bool", &S::revers_Bool);
  c.field("checkRevers_int", &S::checkRevers_int);
  c.field("wheelUpKey", &S::wheelUpKey);
  c.field("wheelDownKey", &S::wheelDownKey);
  c.field("wheelUpTruck_Bool", &S::wheelUpTruck_Bool);
  c.field("speedWheelUp", &S::speedWheelUp);
  c.field("maxminWheelUp", &S::maxminWheelUp);
  c.field("minWheelUp", &S::minWheelUp);
  c.field("maxWheelUp", &S::maxWheelUp);
  c.field("wheelUpSound", &S::wheelUpSound);
  c.field("clip1", &S::clip1);
  c.field("clip2", &S::clip2);
  c.field("sportMotor", &S::sportMotor);
  c.field("braceKeye", &S::braceKeye);
  c.field("headlightsKey", &S::headlightsKey);
  c.field("trunSignalKey", &S::trunSignalKey);
  c.field("trunSignal_Bool", &S::trunSignal_Bool);
  c.field("headlightsKey_Bool", &S::headlightsKey_Bool);
  c.field("bracKeye_Bool", &S::bracKeye_Bool);
  c.field("T", &S::T);
  c.field("M", &S::M);
  c.field("reversBL", &S::reversBL);
  c.field("reversBR", &S::reversBR);
  c.field("braceBL", &S::braceBL);
  c.field("braceBR", &S::braceBR);
  c.field("headlights", &S::headlights);
  c.field("trunSignal", &S::trunSignal);
  c.field("matLight", &S::matLight);
  c.field("headlightsSound", &S::headlightsSound);
  c.field("trunSignalSound", &S::trunSignalSound);
  c.field("motorSound", &S::motorSound);
  c.field("maxEngineRPM", &S::maxEngineRPM);
  c.field("minEngineRPM", &S::minEngineRPM);
  c.field("engineRPM", &S::engineRPM);
  c.field("currentGear", &S::currentGear);
  c.field("gearShiftRate", &S::gearShiftRate);
  c.field("turnSignalIm", &S::turnSignalIm);
  c.field("lightIm", &S::lightIm);
  c.field("brakeIm", &S::brakeIm);
  c.field("connectedImGreen", &S::connectedImGreen);
  c.field("speedTruck", &S::speedTruck);
  c.field("rayTruck", &S::rayTruck);
  c.field("trailerScript", &S::trailerScript);
  c.operation("Steer", &S::Steer);
  c.operation("Brace", &S::Brace);
  c.operation("UpdateWheelPoses", &S::UpdateWheelPoses);
  c.operation("Light", &S::Light);
  c.operation("SoundEngine", &S::SoundEngine);
  c.operation("WheelUpTruck", &S::WheelUpTruck);
  // Light passes this same name to toggleTurnSignals, so the two strings must stay equal.
  c.sequence("TrunSignalIE", &S::TrunSignalIE);
}

}  // namespace halvaro
