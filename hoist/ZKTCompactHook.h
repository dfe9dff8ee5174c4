// The crane's hook block and its hoist. Stowed, the hook sits at its stowage pose on the
// carrier with no physics of its own; "ButtonHook" releases it into a 20 kg body hanging
// from the boom head's body on a joint whose linear limit is the cable paid out, and
// stows it again once the crane is back in its travel position. Released, "VertSuvBaja"
// pays the cable out and in, and two rays from the sling point mark the ground under the
// hook and look for a free load (layer 12) within 3.6 m. A connected load (Cargo) turns
// on its hinge's motor while rotLeft or rotRight is held with abKey.
//
// Per frame: the hook button, then (released only) the hoist, the anchor drift, the rays
// and the load-turn keys. Per fixed step: the joint's limit and anchor, the load's motor.
// Lengths in metres, angles in degrees, times in seconds.
#pragma once

#include <optional>

#include "common/MachineSelection.h"
#include "engine/audio/Audio.h"
#include "engine/input/Key.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"
#include "hoist/LoadName.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTCompactCrane;

class ZKTCompactHook : public Component {
 public:
  // --- Settings ---
  Ref<PhysicsBody> rigArrow;      // the boom head's body; the released hook hangs from it
  float speedHook = 0;            // hoist speed: metres of cable a second
  Ref<Object> startPointHook;     // stowage pose (a sibling of the hook)
  Ref<Object> pointLineHook;      // sling point under the hook: rays start here, slings hang here
  Ref<Object> rotCable2;          // the hoist drum, turned about its local x while the hoist runs
  float speedRotCable = 0;        // drum speed, degrees a second
  Ref<Object> decalPoint;         // ground marker under the hook
  Ref<Image> connectedIm;         // lit while a free load is within reach under the hook
  Ref<MachineSelection> g1;       // the machine selector: says while the carrier is active
  Ref<Object> PanelPluma;         // boom controls, shown while released
  Ref<Object> PanelPatas;         // outrigger controls, shown while stowed
  Key rotLeft, rotRight, abKey;   // load turn: either key together with abKey
  float speedRot = 0;             // largest torque of the load-turning motor, N·m
  Ref<AudioSource> winchSound;    // optional: loops its clip while the hoist runs
  AudioClip winchStopClip;        // optional: played once when the hoist stops

  // --- State ---
  bool onHook_Bool = true;        // true stowed, false released
  bool blockRay_Bool = false;     // the rays run while true (the machine selector sets it)
  float limitHookG = 0;           // cable paid out: the joint's linear limit, metres
  bool hookOnCollision = true;    // false from a contact's begin to the end of any contact
  float anchorHook = 2.39f;       // joint anchor height on the hook (local y), metres
  std::optional<RaycastHit> hitSupportPlatform;  // last target ray's hit (none on a miss)
  LoadName nameSupportPaltform;   // name of the free load under the hook, or none
  bool nameSupportPaltform_Bool = true;  // true: the name follows the ray; false: a load is connected
  float motorRot = 0;             // the load motor's target velocity, degrees a second
  float targetVelosityPlatform = 30;
  bool rotPlatformBool = false;   // a load turn is asked for

  static constexpr float kReleaseAnchor = 2.39f;   // anchor height on every release
  static constexpr float kDriftFloor = 1.33f;      // the anchor drifts down to here...
  static constexpr float kDriftSpeed = 0.6f;       // ...at this speed, once the boom is raised
  static constexpr float kMarkerReach = 1000;      // metres
  static constexpr float kTargetReach = 3.6f;      // metres
  static constexpr int kHangingLoadLayer = 8;
  static constexpr int kFreeLoadLayer = 12;

  void OnHook();       // releases the stowed hook or stows the released one
  void UpDownHook();   // one step of the hoist

  void onUpdate(float dt) override;
  void onFixedUpdate(float dt) override;
  void onContactBegin(const Collision& c) override { hookOnCollision = false; }
  void onContactEnd(const Collision& c) override { hookOnCollision = true; }

  static void describe(ClassInfo<ZKTCompactHook>& c);

 private:
  ZKTCompactCrane* crane() const;        // on the hook or its nearest ancestor
  ZKTCompactCrane* drumCrane() const;    // above the drum
  bool carrierActive() const;
  bool cranePowered() const;
  void Release();
  void Stow();
  void CastRays();
  void LoadTurnKeys();
  void WinchSound(bool running);
  float dt_ = 0;
  bool winchRunning_ = false;
};

}  // namespace halvaro
