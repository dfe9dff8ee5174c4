// The truck tractor: drive (throttle, steering, stick and idle brakes, reverse latch,
// brake button, speed cap), lights, turn signals and engine sound, ride height, and
// the coupling probe that offers "Acoplado" under a free trailer.
#pragma once

#include <string>
#include <array>
#include <vector>

#include "vehicles/VehicleParts.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTTrailer;

class ZKTTruckController : public Component {
 public:
  // --- Drive ---
  Ref<PhysicsBody> trucRig;
  Ref<Object> centerOfMass;  // its local position becomes the body's centre of mass
  Ref<WheelCollider> wheelColFL, wheelColFR;  // steered
  Ref<WheelCollider> wheelColBL1, wheelColBL2, wheelColBR1, wheelColBR2;  // driven
  Ref<Object> wheelFL, wheelFR, wheelBL1, wheelBL2, wheelBR1, wheelBR2;   // wheel visuals
  float motor = 0;       // N·m per driven wheel at full throttle
  float maxMotor = 0;    // speed cap, m/s
  float spotrMotor = 0;  // N·m per driven wheel at full throttle, sport mode
  float steer = 0;       // front steering angle at full input, degrees
  float brace = 0;       // stick-braking torque at full backward throttle, N·m
  float maxBrace = 0;    // brake-button torque, N·m
  float m_Vertical = 0;    // state: throttle input of the frame, -1..1
  float m_Horizontal = 0;  // state: steering input of the frame, -1..1
  bool spotrMotor_Bool = true;  // state: true normal torque, false sport
  bool revers_Bool = false;     // state: reverse latch
  int checkRevers_int = 0;      // state: front left wheel's rpm, truncated
  // --- Ride height ---
  Key wheelUpKey, wheelDownKey;
  bool wheelUpTruck_Bool = true;  // state: direction of the last ride-height step
  float speedWheelUp = 0;         // local units per second
  float maxminWheelUp = 0;        // wheel-centre height of the last wheel moved
  float minWheelUp = 0;           // chassis highest
  float maxWheelUp = 0;           // chassis lowest
  Ref<AudioSource> wheelUpSound;
  AudioClip clip1;  // ride-height motor, while a key is down
  AudioClip clip2;  // ride-height stop, once on release
  // --- Keys and lights ---
  Key sportMotor;
  Key braceKeye;  // read by no step
  Key headlightsKey, trunSignalKey;
  bool trunSignal_Bool = true;     // state: turn signals off
  bool headlightsKey_Bool = true;  // state: headlights off
  bool bracKeye_Bool = true;       // state: the brake button is not held
  float T = 0;  // holding-brake torque, N·m
  float M = 0;  // coasting-brake torque, N·m
  Ref<halvaro::Light> reversBL, reversBR;
  Ref<halvaro::Light> braceBL, braceBR;
  std::vector<Ref<halvaro::Light>> headlights;
  std::vector<Ref<halvaro::Light>> trunSignal;
  Ref<Material> matLight;
  Ref<AudioSource> headlightsSound, trunSignalSound, motorSound;
  float maxEngineRPM = 6000, minEngineRPM = 1000, engineRPM = 0;
  int currentGear = 0;
  float gearShiftRate = 12;
  Ref<Image> turnSignalIm, lightIm, brakeIm, connectedImGreen;
  Ref<Text> speedTruck;
  // --- Coupling probe ---
  Ref<Object> rayTruck;
  std::vector<Ref<ZKTTrailer>> trailerScript;

  void onStart() override;
  void onUpdate(float dt) override;

  void Steer();
  void Brace();
  void UpdateWheelPoses();
  void Light();
  void SoundEngine();
  void WheelUpTruck();
  Sequence TrunSignalIE();

  static void describe(ClassInfo<ZKTTruckController>& c);

 private:
  void Motor();
  void UpdateWheel(WheelCollider& wheel, Object& visual);
  void RideHeight();
  void CouplingProbe();
  std::array<WheelCollider*, 6> wheels() const;  // FL, FR, BL1, BL2, BR1, BR2
  std::array<WheelCollider*, 4> rearWheels() const;
  float dt_ = 0;
  bool rideRunning_ = false;  // the ride-height running sound was started and not stopped since
};

}  // namespace halvaro
