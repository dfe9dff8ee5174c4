/*
 * Drives four outriggers, each a beam that slides along local X, a jack that moves along local Y
 * and a ground pad that is stowed or set under the jack. onStart works out the end positions; each
 * update then moves the pieces, measures how far the beams are out, decides which beams are held,
 * and handles the pad button, in that order. The corners share one direction flag, supportEndLift,
 * and one pad flag, detalsSupport. A corner that is left out takes no part in motions or pad
 * changes.
 */
#include "outriggers/ZKTCompactSupport.h"

#include <cassert>

#include "common/Colors.h"
#include "common/CranePower.h"
#include "common/MoveTowards.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

// Gathers the per-corner fields so that one loop serves all four. Callers take a Corner by value
// and write through it, so its members have to refer to these fields, not copy them. The order FL,
// FR, BL, BR is relied on by the button methods, and the values in each row must follow the order
// of Corner's members.
std::array<ZKTCompactSupport::Corner, 4> ZKTCompactSupport::corners() {
  return {{
      {FL_Bool, lightFL, supportFL, minSupportFL, maxSupportFL, liftFL, minLiftFL, maxLiftFL, supportDetFL,
       pointCraneFL, pointLiftFL, disSupport_FL, FL_min1, FL_max1, FL_lift_min1, FL_lift_max1, disFloat_FL, block_FL},
      {FR_Bool, lightFR, supportFR, minSupportFR, maxSupportFR, liftFR, minLiftFR, maxLiftFR, supportDetFR,
       pointCraneFR, pointLiftFR, disSupport_FR, FR_min1, FR_max1, FR_lift_min1, FR_lift_max1, disFloat_FR, block_FR},
      {BL_Bool, lightBL, supportBL, minSupportBL, maxSupportBL, liftBL, minLiftBL, maxLiftBL, supportDetBL,
       pointCraneBL, pointLiftBL, disSupport_BL, BL_min1, BL_max1, BL_lift_min1, BL_lift_max1, disFloat_BL, block_BL},
      {BR_Bool, lightBR, supportBR, minSupportBR, maxSupportBR, liftBR, minLiftBR, maxLiftBR, supportDetBR,
       pointCraneBR, pointLiftBR, disSupport_BR, BR_min1, BR_max1, BR_lift_min1, BR_lift_max1, disFloat_BR, block_BR},
  }};
}

// Looked up again on each call, on this component's own object, which must carry a CranePower.
CranePower& ZKTCompactSupport::crane() const {
  CranePower* crane = object().getComponent<CranePower>();
  assert(crane && "ZKTCompactSupport: the carrier's object carries no crane");
  return *crane;
}

void ZKTCompactSupport::onStart() {
  // Beams keep their scene pose but for local X, jacks but for local Y.
  for (Corner c : corners()) {
    const Vec3 p = c.beam->localPosition();
    // With minBeam 0.2, a beam placed at (0.5, 1, 3) gets the inner end (0.2, 1, 3). The ends are
    // fixed here, so later changes to the limits do not reach them.
    c.beamMin = {c.minBeam, p.y, p.z};
    c.beamMax = {c.maxBeam, p.y, p.z};
    const Vec3 q = c.jack->localPosition();
    c.jackMin = {q.x, c.minJack, q.z};
    c.jackMax = {q.x, c.maxJack, q.z};
  }
}

void ZKTCompactSupport::onUpdate(float) {
  VirtualControls& controls = scene().controls();
  // Power gates the motions, the measuring and the pad button alike.
  const bool powered = crane().cranePowered();
  // Each motion sets the direction just before it runs, so both axes may act in one frame.
  if (powered) {
    move(controls.axisLeft("HorizPatas"), controls.axisRight("HorizPatas"), &ZKTCompactSupport::SupportMoveForward);
    move(controls.axisUp("VertiPatas"), controls.axisDown("VertiPatas"), &ZKTCompactSupport::SupportMoveLift);
    // Measured after the beams have moved, so the hold decision and the pad button below both work
    // with this frame's positions.
    for (Corner c : corners()) c.distance = glm::distance(c.reference->position(), c.beam->position());
  }
  // Unpowered, the last measured distances still decide.
  for (Corner c : corners())
    c.block = !(c.pad->parent() == c.underJack.get() && c.distance < kBlockRetractDistance);
  // Acts once per press, not while the button is held.
  if (controls.buttonDown("ButtonU") && powered) DetalsSupport();
}

// Does nothing when neither direction is asked for, so an idle axis neither changes the direction
// flag nor works the engine.
void ZKTCompactSupport::move(bool towardsMin, bool towardsMax, void (ZKTCompactSupport::*motion)()) {
  if (!towardsMin && !towardsMax) return;
  supportEndLift = towardsMin;  // min wins when both are asked for
  (this->*motion)();
}

// Takes its direction from supportEndLift; called directly as an operation, it goes the way the
// flag was last set.
void ZKTCompactSupport::SupportMoveForward() { stepPieces(true); }

void ZKTCompactSupport::SupportMoveLift() { stepPieces(false); }

// Moves all the beams or all the jacks one step towards the end that supportEndLift names. The
// block field reads inverted: false holds the beam against retracting, true leaves it free.
void ZKTCompactSupport::stepPieces(bool beams) {
  // Scaled by the frame time to keep the speed even: at speedSupport 0.5, a 0.02 s frame gives a
  // step of 0.01.
  const float length = speedSupport * scene().deltaTime();
  for (Corner c : corners()) {
    if (c.leftOut) continue;
    // A set pad holds a beam that is nearly in; extending is never held, nor are jacks.
    if (beams && supportEndLift && !c.block) continue;
    Object& piece = beams ? *c.beam : *c.jack;
    // The outer choice is the direction, the inner one the kind of piece.
    const Vec3& target = supportEndLift ? (beams ? c.beamMin : c.jackMin) : (beams ? c.beamMax : c.jackMax);
    piece.setLocalPosition(moveTowards(piece.localPosition(), target, length));
  }
  crane().SoundPitchCrane();  // every motion step works the engine, even when nothing moved
}

// Sets or stows the pads of all corners taking part, by turns from press to press.
void ZKTCompactSupport::DetalsSupport() {
  // detalsSupport tells what the next press does: true sets the pads, false stows them.
  const bool setting = detalsSupport;
  for (Corner c : corners()) {
    if (c.leftOut) continue;
    // A distance exactly at kSetPadDistance is still too short. Stowing has no such test, so a pad
    // can come back at any beam position.
    if (setting && !(c.distance > kSetPadDistance)) continue;  // beam not out far enough for a pad
    Object& place = setting ? *c.underJack : *c.stowage;
    c.pad->setPose(place.position(), place.rotation());
    // The parent is the record that a pad is set: onUpdate, StepGuide and OutriggerSounds all
    // compare it with underJack.
    c.pad->setParent(&place, true);
  }
  // Flips even if corners were skipped. If three pads are set and the fourth beam is too short,
  // the next press stows, and the one after that tries all four again.
  detalsSupport = !setting;
}

// Switches a corner between taking part and being left out, with the lamp to match. Its pieces and
// pad stay where they are.
void ZKTCompactSupport::toggle(Corner c) {
  if (c.leftOut) {
    c.lamp->color = colors::kLampWorking;
    c.leftOut = false;
  } else {
    c.lamp->color = colors::kLampRefused;
    c.leftOut = true;
    // Leaving a corner out makes the next press a setting one, whatever was due; bringing it back
    // leaves the flag alone. Pads already set are then simply placed again.
    detalsSupport = true;
  }
}

// The indexes follow the row order in corners().
void ZKTCompactSupport::ButtonFL() { toggle(corners()[0]); }
void ZKTCompactSupport::ButtonFR() { toggle(corners()[1]); }
void ZKTCompactSupport::ButtonBL() { toggle(corners()[2]); }
void ZKTCompactSupport::ButtonBR() { toggle(corners()[3]); }

void ZKTCompactSupport::describe(ClassInfo<ZKTCompactSupport>& c) {
  using S = ZKTCompactSupport;
  c.field("lightFL", &S::lightFL);
  c.field("lightFR", &S::lightFR);
  c.field("lightBL", &S::lightBL);
  c.field("lightBR", &S::lightBR);
  c.field("FL", &S::FL);
  c.field("FR", &S::FR);
  c.field("BL", &S::BL);
  c.field("BR", &S::BR);
  c.field("forKey", &S::forKey);
  c.field("supportForward", &S::supportForward);
  c.field("speedSupport", &S::speedSupport);
  c.field("FL_Bool", &S::FL_Bool);
  c.field("FR_Bool", &S::FR_Bool);
  c.field("BL_Bool", &S::BL_Bool);
  c.field("BR_Bool", &S::BR_Bool);
  c.field("supportEndLift", &S::supportEndLift);
  c.field("detalsSupport", &S::detalsSupport);
  // Per corner, in the order FL, FR, BL, BR.
  c.field("supportFL", &S::supportFL);
  c.field("minSupportFL", &S::minSupportFL);
  c.field("maxSupportFL", &S::maxSupportFL);
  c.field("liftFL", &S::liftFL);
  c.field("minLiftFL", &S::minLiftFL);
  c.field("maxLiftFL", &S::maxLiftFL);
  c.field("supportDetFL", &S::supportDetFL);
  c.field("pointCraneFL", &S::pointCraneFL);
  c.field("pointLiftFL", &S::pointLiftFL);
  c.field("disSupport_FL", &S::disSupport_FL);
  // These four end positions are results, written by onStart from the scene pose and the limits.
  c.field("FL_min1", &S::FL_min1);
  c.field("FL_max1", &S::FL_max1);
  c.field("FL_lift_min1", &S::FL_lift_min1);
  c.field("FL_lift_max1", &S::FL_lift_max1);
  // Also results: the distance is refreshed while the crane has power, the block flag on every
  // update.
  c.field("disFloat_FL", &S::disFloat_FL);
  c.field("block_FL", &S::block_FL);
  c.field("supportFR", &S::supportFR);
  c.field("minSupportFR", &S::minSupportFR);
  c.field("maxSupportFR", &S::maxSupportFR);
  c.field("liftFR", &S::liftFR);
  c.field("minLiftFR", &S::minLiftFR);
  c.field("maxLiftFR", &S::maxLiftFR);
  c.field("supportDetFR", &S::supportDetFR);
  c.field("pointCraneFR", &S::pointCraneFR);
  c.field("pointLiftFR", &S::pointLiftFR);
  c.field("disSupport_FR", &S::disSupport_FR);
  c.field("FR_min1", &S::FR_min1);
  c.field("FR_max1", &S::FR_max1);
  c.field("FR_lift_min1", &S::FR_lift_min1);
  c.field("FR_lift_max1", &S::FR_lift_max1);
  c.field("disFloat_FR", &S::disFloat_FR);
  c.field("block_FR", &S::block_FR);
  c.field("supportBL", &S::supportBL);
  c.field("minSupportBL", &S::minSupportBL);
  c.field("maxSupportBL", &S::maxSupportBL);
  c.field("liftBL", &S::liftBL);
  c.field("minLiftBL", &S::minLiftBL);
  c.field("maxLiftBL", &S::maxLiftBL);
  c.field("supportDetBL", &S::supportDetBL);
  c.field("pointCraneBL", &S::pointCraneBL);
  c.field("pointLiftBL", &S::pointLiftBL);
  c.field("disSupport_BL", &S::disSupport_BL);
  c.field("BL_min1", &S::BL_min1);
  c.field("BL_max1", &S::BL_max1);
  c.field("BL_lift_min1", &S::BL_lift_min1);
  c.field("BL_lift_max1", &S::BL_lift_max1);
  c.field("disFloat_BL", &S::disFloat_BL);
  c.field("block_BL", &S::block_BL);
  c.field("supportBR", &S::supportBR);
  c.field("minSupportBR", &S::minSupportBR);
  c.field("maxSupportBR", &S::maxSupportBR);
  c.field("liftBR", &S::liftBR);
  c.field("minLiftBR", &S::minLiftBR);
  c.field("maxLiftBR", &S::maxLiftBR);
  c.field("supportDetBR", &S::supportDetBR);
  c.field("pointCraneBR", &S::pointCraneBR);
  c.field("pointLiftBR", &S::pointLiftBR);
  c.field("disSupport_BR", &S::disSupport_BR);
  c.field("BR_min1", &S::BR_min1);
  c.field("BR_max1", &S::BR_max1);
  c.field("BR_lift_min1", &S::BR_lift_min1);
  c.field("BR_lift_max1", &S::BR_lift_max1);
  c.field("disFloat_BR", &S::disFloat_BR);
  c.field("block_BR", &S::block_BR);
  c.operation("ButtonFL", &S::ButtonFL);
  c.operation("ButtonFR", &S::ButtonFR);
  c.operation("ButtonBL", &S::ButtonBL);
  c.operation("ButtonBR", &S::ButtonBR);
  c.operation("SupportMoveForward", &S::SupportMoveForward);
  c.operation("SupportMoveLift", &S::SupportMoveLift);
  c.operation("DetalsSupport", &S::DetalsSupport);
}

}  // namespace halvaro
