// The crane carrier's four outriggers (front left, front right, back left, back right).
// Each has a beam that slides out of the chassis along its local X, a jack at its end
// that moves along its local Y, and a loose ground pad that rests in a stowage place on
// the carrier or is set under the jack. Four corner buttons pick the corners that take
// part; "HorizPatas" and "VertiPatas" move the picked beams and jacks together, and
// "ButtonU" sets or stows their pads. Motion and pad commands need the crane powered
// (the CranePower on the same object: the crane); the corner buttons work
// at any time. Only object positions move here: any weight the jacks carry comes from
// colliders the scene puts on them.
#pragma once

#include <array>

#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

template <class T>
class ClassInfo;
class CranePower;

class ZKTCompactSupport : public Component {
 public:
  // Distances (metres, world) from a corner's reference point to its beam.
  static constexpr float kSetPadDistance = 0.8f;       // a pad is set only beyond this
  static constexpr float kBlockRetractDistance = 0.4f; // a set pad blocks retraction below this

  // --- Settings ---
  Ref<Image> lightFL, lightFR, lightBL, lightBR;  // corner lamps: green picked, amber left out
  Ref<Button> FL, FR, BL, BR;                     // corner buttons; never read here
  Key forKey, supportForward;                     // read by the crane's panel (its blocked-beam chord)
  float speedSupport = 0;                         // beams and jacks, local units per second

  Ref<Object> supportFL, supportFR, supportBL, supportBR;  // beams, moving along local X
  float minSupportFL = 0, maxSupportFL = 0, minSupportFR = 0, maxSupportFR = 0;
  float minSupportBL = 0, maxSupportBL = 0, minSupportBR = 0, maxSupportBR = 0;
  Ref<Object> liftFL, liftFR, liftBL, liftBR;  // jacks, moving along local Y
  float minLiftFL = 0, maxLiftFL = 0, minLiftFR = 0, maxLiftFR = 0;
  float minLiftBL = 0, maxLiftBL = 0, minLiftBR = 0, maxLiftBR = 0;
  Ref<Object> supportDetFL, supportDetFR, supportDetBL, supportDetBR;  // ground pads
  Ref<Object> pointCraneFL, pointCraneFR, pointCraneBL, pointCraneBR;  // pads' stowage places
  Ref<Object> pointLiftFL, pointLiftFR, pointLiftBL, pointLiftBR;      // pads' places under the jacks
  Ref<Object> disSupport_FL, disSupport_FR, disSupport_BL, disSupport_BR;  // fixed points on the carrier

  // --- State ---
  bool FL_Bool = true, FR_Bool = true, BL_Bool = true, BR_Bool = true;  // true: left out, false: picked
  bool supportEndLift = true;  // direction of the motion under way: true towards the min ends
  Vec3 FL_min1{0.0f}, FL_max1{0.0f}, FR_min1{0.0f}, FR_max1{0.0f};  // beam targets, set at first activation
  Vec3 BL_min1{0.0f}, BL_max1{0.0f}, BR_min1{0.0f}, BR_max1{0.0f};
  Vec3 FL_lift_min1{0.0f}, FL_lift_max1{0.0f}, FR_lift_min1{0.0f}, FR_lift_max1{0.0f};  // jack targets
  Vec3 BL_lift_min1{0.0f}, BL_lift_max1{0.0f}, BR_lift_min1{0.0f}, BR_lift_max1{0.0f};
  float disFloat_FL = 0, disFloat_FR = 0, disFloat_BL = 0, disFloat_BR = 0;  // measured while powered
  bool block_FL = true, block_FR = true, block_BL = true, block_BR = true;   // false: must not retract
  bool detalsSupport = true;  // true: the next pad command sets pads; false: it stows them

  // Corner buttons: pick or drop a corner.
  void ButtonFL();
  void ButtonFR();
  void ButtonBL();
  void ButtonBR();
  // One frame's step of the picked beams (or jacks), in the direction supportEndLift gives.
  void SupportMoveForward();
  void SupportMoveLift();
  // Sets the picked corners' pads under their jacks, or stows them, as detalsSupport says.
  void DetalsSupport();

  void onStart() override;           // the min and max targets from the scene's poses
  void onUpdate(float dt) override;  // controls, distances, blocking flags, pad command
  static void describe(ClassInfo<ZKTCompactSupport>& c);

  // One corner's fields, by reference, so that the four corners share one code path.
  struct Corner {
    bool& leftOut;
    Ref<Image>& lamp;
    Ref<Object>& beam;
    float &minBeam, &maxBeam;
    Ref<Object>& jack;
    float &minJack, &maxJack;
    Ref<Object>& pad;
    Ref<Object>& stowage;
    Ref<Object>& underJack;
    Ref<Object>& reference;
    Vec3 &beamMin, &beamMax, &jackMin, &jackMax;
    float& distance;
    bool& block;
  };
  // FL, FR, BL, BR.
  std::array<Corner, 4> corners();

 private:
  CranePower& crane() const;  // on the same object
  // Runs `motion` towards the min ends or the max ends, as the axis asks; min wins.
  void move(bool towardsMin, bool towardsMax, void (ZKTCompactSupport::*motion)());
  void stepPieces(bool beams);  // one step of the picked beams (or jacks)
  void toggle(Corner corner);
};

}  // namespace halvaro
