// A trailer: coupled to the truck tractor with "Acoplado" (a joint that keeps the
// relative pose but for a turn of up to 100 degrees about the vertical), uncoupled with
// a key; landing gear and detail objects follow; the tractor's lamps are copied; a
// coupled trailer turns kinematic while the truck is not the active machine.
#pragma once

#include "common/MachineSelection.h"
#include "vehicles/VehicleParts.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ZKTTrailer : public Component {
 public:
  Ref<MachineSelection> mScript;  // the machine selector
  Ref<WheelCollider> wColL1, wColL2, wColL3, wColR1, wColR2, wColR3;
  Ref<Object> wTransformL1, wTransformL2, wTransformL3, wTransformR1, wTransformR2, wTransformR3;
  Ref<PhysicsBody> rigTrailer;
  Ref<Object> centerOfMass;
  float motorTrailer = 0;  // read by no step
  Ref<Light> reversL, reversR, braceL, braceR, trunSignalL, trunSignalR;
  Ref<Object> supoortTransform;  // the landing gear
  float supoortFor = 0;   // local height of the landing gear while free
  float supoortBack = 0;  // local height while coupled
  Vec3 m_For{0, 0, 0};    // state: landing-gear target while free
  Vec3 m_Back{0, 0, 0};   // state: landing-gear target while coupled
  float speedSupoort = 0; // local units per second
  bool supoort_Bool = false;  // state: true moves the gear toward m_Back
  Key connected;              // uncoupling key
  bool connected_Bool = true; // true exactly while free and couplable
  Ref<Object> truck;          // the tractor: its ZKTTruckController and its body
  Ref<AudioSource> soundTrailer;
  Ref<Object> pointDet2Trailer, pointDet4Trailer, pointDet2Wheel, pointDet4Wheel;
  Ref<Object> det2, det4;
  Ref<Image> connectedImWhite;

  void onStart() override;
  void onUpdate(float dt) override;
  void onLateUpdate(float dt) override;

  void Motor();
  void DET();
  void UpdateWheelPoses();
  Sequence DisconectedTruck();

  // A coupling joint with a connected body sits on the trailer's object.
  bool holdsCouplingJoint() const;

  static void describe(ClassInfo<ZKTTrailer>& c);

 private:
  void UpdateWheel(WheelCollider& wheel, Object& visual);
  bool truckActive() const;
};

}  // namespace halvaro
