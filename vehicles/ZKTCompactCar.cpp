/*
 * Drives a six-wheeled carrier once per frame and keeps its lamps, engine sound and speed readout
 * up to date. While powerCarBool is true, onUpdate reads the two axes into m_Horizontal and
 * m_Vertical, and Motor, Steer and Brace turn them into wheel torque, angles and braking. Light,
 * SoundEngine and the readout run every frame, powered or not, and Light then works with the last
 * m_Vertical read. Brace comes before Light because both handle the brake lamps.
 */
#include "vehicles/ZKTCompactCar.h"

#include "common/Colors.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

// The pointers stay owned by the Ref fields, and callers dereference them unchecked, so all six
// colliders must be assigned.
std::array<WheelCollider*, 6> ZKTCompactCar::wheels() const {
  return {wColL1.get(), wColL2.get(), wColL3.get(), wColR1.get(), wColR2.get(), wColR3.get()};
}

void ZKTCompactCar::onStart() {
  // Read once here, so moving the marker later does not shift the balance of the body.
  rigCrane->setCenterOfMass(centerOfMassObj->localPosition());
  // Starts the lamp material dark, in step with headlightsKey_Bool, whose default of true means
  // headlights off.
  matLight->DisableKeyword("_EMISSION");
}

void ZKTCompactCar::onUpdate(float dt) {
  // Kept in a field because SoundEngine takes no argument but needs the frame time for the pitch.
  dt_ = dt;
  if (powerCarBool) {
    VirtualControls& controls = scene().controls();
    m_Horizontal = controls.axis("HoriManejo");
    m_Vertical = controls.axis("VertiManejo");
    Motor();
    Steer();
    Brace();
  }
  // Unpowered, every wheel keeps what was written last; lights, sound and readout go on.
  Light();
  SoundEngine();
  speedCraneText->text = std::to_string(speedKmh(rigCrane->velocity()));
}

void ZKTCompactCar::Motor() {
  float torque = (spotrMotor_Bool ? motor : spotrMotor) * m_Vertical;
  for (WheelCollider* w : wheels()) w->motorTorque = torque;

  Vec3 v = rigCrane->velocity();
  // Scales the whole vector, so the direction is kept: with a cap of 4, (3, 0, 4) has length 5 and
  // becomes (2.4, 0, 3.2). With a cap of zero or more, a zero vector never reaches normalize.
  if (glm::length(v) > maxMotor) rigCrane->setVelocity(glm::normalize(v) * maxMotor);

  // Called from here, the visuals follow the colliders only on powered frames, and before Steer
  // writes the new angles.
  UpdateWheelPoses();

  // The torque above is already written, so a press or release of the sport key counts from the
  // next powered frame.
  if (input().keyDown(sportKey)) spotrMotor_Bool = false;
  else if (input().keyUp(sportKey)) spotrMotor_Bool = true;
}

void ZKTCompactCar::Steer() {
  float front = steerFor * m_Horizontal;
  // With steerBack 10 and an input of 0.5, axle 3 gets -5 degrees while the front axles turn to
  // the positive side.
  float rear = -(steerBack * m_Horizontal);  // axle 3 turns the other way
  for (WheelCollider* w : {wColL1.get(), wColL2.get(), wColR1.get(), wColR2.get()}) w->steerAngle = front;
  wColL3->steerAngle = rear;
  wColR3->steerAngle = rear;
}

void ZKTCompactCar::Brace() {
  bool held = scene().controls().buttonHeld("freno");
  // Written on every powered frame rather than on press and release, so letting go clears the
  // torque without any remembered state.
  for (WheelCollider* w : wheels()) w->brakeTorque = held ? maxBrace : 0.0f;
  switchLamp(brakeLightL, held);
  switchLamp(brakeLightR, held);
  brakeIm->color = held ? colors::kIndicatorBrake : colors::kIndicatorOff;
  bracKey_Bool = !held;
}

void ZKTCompactCar::UpdateWheel(WheelCollider& wheel, Object& visual) { copyWheelPose(wheel, visual); }

void ZKTCompactCar::UpdateWheelPoses() {
  UpdateWheel(*wColL1, *wTransL1);
  UpdateWheel(*wColL2, *wTransL2);
  UpdateWheel(*wColL3, *wTransL3);
  UpdateWheel(*wColR1, *wTransR1);
  UpdateWheel(*wColR2, *wTransR2);
  UpdateWheel(*wColR3, *wTransR3);
}

void ZKTCompactCar::Light() {
  // Rates between -1 and 1 become 0, so a wheel that barely creeps counts as standing: -0.9 gives
  // 0, -1.7 gives -1.
  checkRevers_int = static_cast<int>(wColL1->rpm());  // truncated toward zero
  reverseAndBrakeLights(checkRevers_int, m_Vertical, reversLightL, reversLightR, brakeLightL, brakeLightR);
  // The carrier handles the turn-signal key before the headlight key.
  if (input().keyDown(trunSignalKey))
    toggleTurnSignals(*this, "TrunSignalIE", trunSignal, trunSignalIm, trunSignalSound, trunSignalKey_Bool);
  if (input().keyDown(headlightsKey))
    toggleHeadlights({headlightsFL, headlightsFR}, lightIm, matLight, headlightsSound, headlightsKey_Bool);
}

// toggleTurnSignals is given this method's name as a string, the same one describe registers, so a
// rename has to change all three places.
Sequence ZKTCompactCar::TrunSignalIE() { return blinkTurnSignals(trunSignal, trunSignalIm); }

void ZKTCompactCar::SoundEngine() {
  float rate = wColL1->rpm();  // the same wheel read twice
  engineRPM = engineSpeed(rate, rate, gearShiftRate, minEngineRPM, maxEngineRPM, currentGear);
  // The present pitch goes in along with dt_, so the new pitch is worked out from the one now
  // playing.
  motorSound->setPitch(enginePitch(engineRPM, minEngineRPM, maxEngineRPM, pitchSoundCrane, motorSound->pitch(), dt_));
}

// Binds each name to a member. Being a static member, it can also reach the private m_Vertical and
// m_Horizontal; Motor and dt_ are left unregistered.
void ZKTCompactCar::describe(ClassInfo<ZKTCompactCar>& c) {
  using S = ZKTCompactCar;
  c.field("rigCrane", &S::rigCrane);
  c.field("centerOfMassObj", &S::centerOfMassObj);
  c.field("trunSignalKey", &S::trunSignalKey);
  c.field("headlightsKey", &S::headlightsKey);
  c.field("headlightsKey_Bool", &S::headlightsKey_Bool);
  c.field("trunSignalKey_Bool", &S::trunSignalKey_Bool);
  c.field("matLight", &S::matLight);
  c.field("powerCarBool", &S::powerCarBool);
  c.field("wColL1", &S::wColL1);
  c.field("wColL2", &S::wColL2);
  c.field("wColL3", &S::wColL3);
  c.field("wColR1", &S::wColR1);
  c.field("wColR2", &S::wColR2);
  c.field("wColR3", &S::wColR3);
  c.field("wTransL1", &S::wTransL1);
  c.field("wTransL2", &S::wTransL2);
  c.field("wTransL3", &S::wTransL3);
  c.field("wTransR1", &S::wTransR1);
  c.field("wTransR2", &S::wTransR2);
  c.field("wTransR3", &S::wTransR3);
  c.field("sportKey", &S::sportKey);
  c.field("motor", &S::motor);
  c.field("maxMotor", &S::maxMotor);
  c.field("spotrMotor", &S::spotrMotor);
  c.field("m_Vertical", &S::m_Vertical);
  c.field("spotrMotor_Bool", &S::spotrMotor_Bool);
  c.field("revers_Bool", &S::revers_Bool);
  c.field("checkRevers_int", &S::checkRevers_int);
  c.field("m_Horizontal", &S::m_Horizontal);
  c.field("steerFor", &S::steerFor);
  c.field("steerBack", &S::steerBack);
  c.field("braceKeye", &S::braceKeye);
  c.field("brace", &S::brace);
  c.field("maxBrace", &S::maxBrace);
  c.field("bracKey_Bool", &S::bracKey_Bool);
  c.field("T", &S::T);
  c.field("M", &S::M);
  c.field("brakeIm", &S::brakeIm);
  c.field("trunSignalIm", &S::trunSignalIm);
  c.field("speedCraneText", &S::speedCraneText);
  c.field("lightIm", &S::lightIm);
  c.field("brakeLightL", &S::brakeLightL);
  c.field("brakeLightR", &S::brakeLightR);
  c.field("reversLightL", &S::reversLightL);
  c.field("reversLightR", &S::reversLightR);
  c.field("headlightsFL", &S::headlightsFL);
  c.field("headlightsFR", &S::headlightsFR);
  c.field("trunSignal", &S::trunSignal);
  c.field("headlightsSound", &S::headlightsSound);
  c.field("trunSignalSound", &S::trunSignalSound);
  c.field("motorSound", &S::motorSound);
  c.field("maxEngineRPM", &S::maxEngineRPM);
  c.field("minEngineRPM", &S::minEngineRPM);
  c.field("engineRPM", &S::engineRPM);
  c.field("currentGear", &S::currentGear);
  c.field("gearShiftRate", &S::gearShiftRate);
  c.field("pitchSoundCrane", &S::pitchSoundCrane);
  c.operation("Steer", &S::Steer);
  c.operation("Brace", &S::Brace);
  c.operation("UpdateWheelPoses", &S::UpdateWheelPoses);
  c.operation("Light", &S::Light);
  c.operation("SoundEngine", &S::SoundEngine);
  c.sequence("TrunSignalIE", &S::TrunSignalIE);
}

}  // namespace halvaro
