// The crane carrier's drive: six driven wheels, axles 1 and 2 steered one way and axle
// 3 the other, an all-or-nothing brake button, a speed cap; lights, turn signals and
// engine sound. It reads its driving controls only while powerCarBool is true (the
// crane clears it while powered).
#pragma once

#include <array>
#include <vector>

#include "vehicles/VehicleParts.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ZKTCompactCar : public Component {
 public:
  Ref<PhysicsBody> rigCrane;
  Ref<Object> centerOfMassObj;  // its local position becomes the body's centre of mass
  Key trunSignalKey, headlightsKey;
  bool headlightsKey_Bool = true;  // state: headlights off
  bool trunSignalKey_Bool = true;  // state: turn signals off
  Ref<Material> matLight;
  bool powerCarBool = true;        // drive powered; written by the crane
  Ref<WheelCollider> wColL1, wColL2, wColL3, wColR1, wColR2, wColR3;
  Ref<Object> wTransL1, wTransL2, wTransL3, wTransR1, wTransR2, wTransR3;
  Key sportKey;
  float motor = 0;       // N·m per wheel at full throttle
  float maxMotor = 0;    // speed cap, m/s
  float spotrMotor = 0;  // N·m per wheel at full throttle, sport mode
  bool spotrMotor_Bool = true;  // state: true normal torque, false sport
  bool revers_Bool = false;     // declared as on the tractor; no step of the carrier reads it
  int checkRevers_int = 0;      // state: wheel L1's rpm, truncated
  float steerFor = 0;   // degrees of axles 1 and 2 at full steering input
  float steerBack = 0;  // counter-steering degrees of axle 3 at full input
  Key braceKeye;        // read by no step
  float brace = 0;      // declared as on the tractor; the brake button decides every brake
  float maxBrace = 0;   // brake-button torque, N·m
  bool bracKey_Bool = true;  // state: the brake button is not held
  float T = 0, M = 0;   // declared as on the tractor; unused by the carrier
  Ref<Image> brakeIm, trunSignalIm, lightIm;
  Ref<Text> speedCraneText;
  Ref<halvaro::Light> brakeLightL, brakeLightR;
  Ref<halvaro::Light> reversLightL, reversLightR;
  Ref<halvaro::Light> headlightsFL, headlightsFR;
  std::vector<Ref<halvaro::Light>> trunSignal;
  Ref<AudioSource> headlightsSound, trunSignalSound, motorSound;
  float maxEngineRPM = 6000, minEngineRPM = 1000, engineRPM = 0;
  int currentGear = 0;
  float gearShiftRate = 12;
  float pitchSoundCrane = 0.9f;  // lowest engine pitch; the crane sets 1.05 while powered

  void onStart() override;
  void onUpdate(float dt) override;

  void Steer();
  void Brace();
  void UpdateWheelPoses();
  void Light();
  void SoundEngine();
  Sequence TrunSignalIE();

  static void describe(ClassInfo<ZKTCompactCar>& c);

 private:
  void Motor();
  void UpdateWheel(WheelCollider& wheel, Object& visual);
  std::array<WheelCollider*, 6> wheels() const;  // L1, L2, L3, R1, R2, R3
  float m_Vertical = 0;    // throttle input, -1..1
  float m_Horizontal = 0;  // steering input, -1..1
  float dt_ = 0;
};

}  // namespace halvaro
