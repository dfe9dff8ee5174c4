/*
 * Turns the operator's controls into crane motion, one step method per motion, each checking power
 * and its own interlocks before it moves a part. The steps share state through the fields: the
 * cabin tilt gates slewing and the slide, the hook's body gates slewing, telescoping and raising
 * the boom, and the indicator readings gate switching off. PanelInfo reads what the earlier steps
 * left in the same frame to choose a message, and the power switch comes last, so a change of mode
 * reaches the motions on the next frame.
 */
#include "crane/ZKTCompactCrane.h"

#include <algorithm>
#include <cassert>

#include "common/Common.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"
#include "vehicles/ZKTCompactCar.h"

namespace halvaro {

namespace {

// Cabin tilts that gate slewing, the cabin slide and the messages, degrees.
constexpr float kSlewCabinTilt = 9.35f;
constexpr float kMessageCabinTilt = 9.34f;
constexpr float kSlideCabinTilt = 6.33f;
// Carriage z below which the cabin cannot tilt under 7 degrees (it would foul the deck).
constexpr float kCarriageClearZ = 2.62f;
constexpr float kBoomIndicatorMax = 110;
constexpr float kWorkingPitch = 1.95f;
constexpr int kBoomReadingIn = 0, kBoomReadingOut = 113;  // drum rule's end readings

// Boom and cabin arm turn about kLeft, so a growing angle lifts them; kRight gives the opposite
// turn.
const Vec3 kLeft{-1, 0, 0}, kRight{1, 0, 0}, kUp{0, 1, 0};

const char* const kLiftCabinBeforeTurning = "LIFT THE CABIN BEFORE TURNING THE CRANE";
const char* const kLiftCabin = "LIFT CABIN";
const char* const kRemoveStand = "REMOVE THE STAND UNDER THE SUPPORT";
const char* const kOriginalPosition = "CRANE ARROW SHOULD BE IN ORIGINAL POSITION";
const char* const kUnhook = "UNHOOK THE HOOK BEFORE OPERATING THE CRANE";

// Multiplying on the right applies the turn in the object's own frame, so the axis is a local one.
void turnLocal(Object& o, float degrees, const Vec3& axis) {
  o.setLocalRotation(o.localRotation() * quatAngleAxis(degrees, axis));
}

void moveLocal(Object& o, const Vec3& target, float step) {
  o.setLocalPosition(moveTowards(o.localPosition(), target, step));
}

// Turns `from` so that its forward (+z) axis points at `to`, keeping its own up as the
// hint. A target on the member itself, or straight along its up, leaves it as it is.
void aimAt(Object& from, const Object& to) {
  Vec3 dir = to.position() - from.position();
  // Normalising a vector of almost no length would put NaN into the rotation.
  if (glm::dot(dir, dir) < kVectorEqualitySquared) return;
  dir = glm::normalize(dir);
  Vec3 up = from.up();
  // With up parallel to dir the cross product vanishes and the look rotation has no defined roll.
  if (glm::length(glm::cross(up, dir)) < 1e-6f) return;
  from.setRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace

// The drive must be a component of this same object. The assert is gone in builds with NDEBUG,
// where a missing drive would be a null dereference.
ZKTCompactCar& ZKTCompactCrane::car() const {
  ZKTCompactCar* c = object().getComponent<ZKTCompactCar>();
  assert(c && "the crane sits beside the carrier's drive");
  return *c;
}

// Looked up on every call, so a hook released or stowed during the frame counts from the next step
// that asks.
bool ZKTCompactCrane::hookReleased() const { return hookC1 && hookC1->getComponent<PhysicsBody>() != nullptr; }

// Builds the strip's two end positions from the configured heights, replacing any p_min and p_max
// already in the fields.
void ZKTCompactCrane::onStart() {
  p_min = Vec2(kStripX, minPanelInfo);
  p_max = Vec2(kStripX, maxPanelInfo);
}

void ZKTCompactCrane::onUpdate(float dt) {
  // The steps take no arguments and read the frame time from here, so it must be set before the
  // first of them runs.
  dt_ = dt;
  RotationCrane();
  ArrowForward();
  ArrowCabin();
  ArrowUp();
  PanelInfo();
  ArrowCabinFor();
  PowerSwitch();
}

// Both ends of a cylinder may have been carried along by this frame's motions, so aiming waits
// until those are done.
void ZKTCompactCrane::onLateUpdate(float) { AlignCylinders(); }

// --- Power -------------------------------------------------------------------------

void ZKTCompactCrane::PowerSwitch() {
  if (!scene().controls().buttonDown("PanelGrua")) return;
  // Switching on has no condition. Switching off needs the slew text at CENTER and the boom
  // indicator at exactly 0, a value the clamp in ArrowUp really produces.
  if (startCraneBool) {
    PowerCrane();
    PanelManejo->setActive(false);
    PanelPatas->setActive(true);
    PanelBotonHook->setActive(true);
    // The boom controls stay hidden at power-on; releasing the hook is what shows them.
    PanelPluma->setActive(false);
  } else if (displayRot->text == "CENTER" && displayArrow == 0) {
    PowerCrane();
    PanelManejo->setActive(true);
    PanelPatas->setActive(false);
    PanelBotonHook->setActive(false);
    PanelPluma->setActive(false);
  }
  // Off centre or with the boom indicator up, the press is ignored without a message.
}

// startCraneBool holds the mode to switch to, not the present one. It is copied into `on` first,
// used for every part of the change and inverted at the end. Carrier and crane power are set to
// opposite values, so only one of them is powered after a switch.
void ZKTCompactCrane::PowerCrane() {
  ZKTCompactCar& drive = car();
  bool on = startCraneBool;
  drive.powerCarBool = !on;
  onCraneCom_Bool = on;
  powerCrane->color = on ? colors::kPowerOn : colors::kPowerOff;
  if (on) {
    startSequence("LightCrane");
    drive.pitchSoundCrane = 1.05f;
  } else {
    stopSequence("LightCrane");
    // The sequence may be stopped in the lit half of a blink, so the lights are put out here.
    for (auto& l : lightCrane) l->setEnabled(false);
  }
  for (auto& im : panelCrane) im->setEnabled(on);
  displayRot->setEnabled(on);
  distanceArrow->setEnabled(on);
  panelInfoText->setEnabled(on);
  if (!on) drive.pitchSoundCrane = 0.9f;
  boomStand->setLocalRotation(on ? eulerRotation(-68, 0, 0) : eulerRotation(0, 0, 0));
  startCraneBool = !on;
}

// Waits before it first lights anything. With speedLight 0.5 the lights come on at 0.5 s, go out
// at 1.0 s and repeat every second. The loop has no end of its own; PowerCrane stops it.
Sequence ZKTCompactCrane::LightCrane() {
  while (true) {
    co_await waitSeconds(speedLight);
    for (auto& l : lightCrane) l->setEnabled(true);
    co_await waitSeconds(speedLight);
    for (auto& l : lightCrane) l->setEnabled(false);
  }
}

// Closes a share of the remaining gap, so the pitch rises quickly at first and then levels off.
// From 1.05 with a 0.02 s frame the share is 0.016, and the pitch becomes 1.05 + 0.9 * 0.016 =
// 1.0644. The clamp stops a long frame from overshooting. Each running motion calls this, so two
// motions at once raise the pitch faster.
void ZKTCompactCrane::SoundPitchCrane() {
  AudioSource& engineSound = *car().motorSound;
  float p = engineSound.pitch();
  engineSound.setPitch(p + (kWorkingPitch - p) * std::clamp(0.8f * scene().deltaTime(), 0.0f, 1.0f));
}

// --- Slewing -----------------------------------------------------------------------

void ZKTCompactCrane::RotationCrane() {
  VirtualControls& controls = scene().controls();
  bool right = controls.axisRight("HorCrane"), left = controls.axisLeft("HorCrane");
  // Slewing needs power, a cabin tilted clear and a released hook; if one is lacking, the control
  // only sets the lamp to refused.
  bool allowed = onCraneCom_Bool && arrow_FloatCabin > kSlewCabinTilt && hookReleased();
  float step = speedRot * dt_;
  if ((right || left) && allowed) {
    float sign = right ? 1.0f : -1.0f;  // right wins when both read pressed
    turnLocal(*rotCrane, sign * step, kUp);
    // The indicator counts against the turn by the same amount, so it returns to centre together
    // with the crane.
    rotationImage -= sign * step;
    aR->color = colors::kLampWorking;
    SoundPitchCrane();
  } else if (right || left) {
    aR->color = colors::kLampRefused;
  }
  panelRot->object().setLocalRotation(eulerRotation(0, 0, rotationImage));
  // This is the quaternion's z component, the sine of half the angle, not degrees. The limit 0.01
  // is therefore about 1.15 degrees to either side. After a full turn of 360 the sine is 0 again,
  // so the unwrapped counter still reads CENTER.
  float z = panelRot->object().localRotation().z;
  displayRot->text = (z >= 0.01f || z <= -0.01f) ? "NO" : "CENTER";
}

// --- Telescoping -------------------------------------------------------------------

void ZKTCompactCrane::ArrowForward() {
  // With the power off the recorded ends and the length reading also keep their last values.
  if (!onCraneCom_Bool) return;
  VirtualControls& controls = scene().controls();
  bool retract = controls.axisLeft("HorEnSal"), extend = controls.axisRight("HorEnSal");
  float step = speedArrowFor * dt_;
  float drum = speedRotCable * dt_;
  if ((retract || extend) && hookReleased()) {
    // Sections move one after another; each waits for the one before to have reached
    // its end as recorded at the end of the previous frame.
    if (retract) {
      moveLocal(*arrow1, minArrow1, step);
      // The frame in which section 1 lands does not yet move section 2, since endPos1 is recorded
      // further down; section 2 starts on the next frame. The same delay applies along the chain.
      if (vectorsEqual(endPos1, minArrow1)) moveLocal(*arrow2, minArrow2, step);
      if (vectorsEqual(endPos2, minArrow2)) moveLocal(*arrow3, minArrow3, step);
      if (vectorsEqual(endPos3, minArrow3)) moveLocal(*arrow4, minArrow4, step);
      // The drums stand still once the reading shows the boom fully in, and while the hoist is
      // turning its drum, so that two motions do not drive it at once. The reading is the one from
      // the previous frame.
      if (disArrowInt != kBoomReadingIn && !rotCable2_Bool) {
        turnLocal(*rotCable1, drum, kRight);
        turnLocal(*rotCable2, -drum, kRight);
      }
    } else {
      moveLocal(*arrow1, maxArrow1, step);
      if (vectorsEqual(endPos1, maxArrow1)) moveLocal(*arrow2, maxArrow2, step);
      if (vectorsEqual(endPos2, maxArrow2)) moveLocal(*arrow3, maxArrow3, step);
      if (vectorsEqual(endPos3, maxArrow3)) moveLocal(*arrow4, maxArrow4, step);
      // Paying out turns both drums the other way and stops at the reading for fully out.
      if (disArrowInt != kBoomReadingOut && !rotCable2_Bool) {
        turnLocal(*rotCable1, -drum, kRight);
        turnLocal(*rotCable2, drum, kRight);
      }
    }
    aF->color = colors::kLampWorking;
    SoundPitchCrane();
  } else if (retract || extend) {
    aF->color = colors::kLampRefused;
  }
  // Recorded after the moves for the next frame's tests. Section 4 needs no record because nothing
  // waits for it.
  endPos1 = arrow1->localPosition();
  endPos2 = arrow2->localPosition();
  endPos3 = arrow3->localPosition();
  float distance = glm::distance(checkDis1->position(), checkDis2->position());
  // The cast drops the fraction: a distance of 10.5 gives 37.8 and reads 37. Anything under about
  // 0.28 reads 0, so the end tests on this number have some tolerance.
  disArrowInt = static_cast<int>(distance * 3.6f);
  distanceArrow->text = std::to_string(disArrowInt);
}

// --- Boom elevation and cabin ------------------------------------------------------

void ZKTCompactCrane::ArrowUp() {
  if (onCraneCom_Bool) {
    VirtualControls& controls = scene().controls();
    bool up = controls.axisUp("OutBrazo"), down = controls.axisDown("OutBrazo");
    // Lowering is allowed with the hook stowed; only raising needs it released. With both
    // directions pressed, up wins if the hook is released and down wins if it is stowed.
    if ((up && hookReleased()) || down) {
      float sign = (up && hookReleased()) ? 1.0f : -1.0f;
      arrowUp_Float = std::clamp(arrowUp_Float + sign * speedArrowUp * dt_, minValuearrowUp, maxValuearrowUp);
      // The rotation is rebuilt from the clamped angle instead of being added to, so rounding
      // errors do not build up.
      arrowUp->setLocalRotation(quatAngleAxis(arrowUp_Float, kLeft));
      aU->color = colors::kLampWorking;
      // The indicator has its own speed and range and does not follow the boom's clamp. It goes on
      // moving while the boom rests at a limit, which lets it run down to the 0 that switching off
      // requires.
      displayArrow += sign * speedArrowDislpay * dt_;
      SoundPitchCrane();
    } else if (up) {
      aU->color = colors::kLampRefused;
    }
  }
  // Done without power as well, so the needle is placed correctly from the first frame.
  displayArrow = std::clamp(displayArrow, 0.0f, kBoomIndicatorMax);
  arrowUpIm->object().setLocalRotation(eulerRotation(0, 0, displayArrow));
}

void ZKTCompactCrane::ArrowCabin() {
  VirtualControls& controls = scene().controls();
  bool up = controls.buttonHeld("CabinaUp"), down = controls.buttonHeld("CabinaDown");
  if (onCraneCom_Bool && (up || down)) {
    arrow_FloatCabin += (up ? 1.0f : -1.0f) * speedArrowCabin * dt_;
    // The lower limit used here was set at the end of the previous call, from the carriage
    // position at that time.
    arrow_FloatCabin = std::clamp(arrow_FloatCabin, minValuearrowCabin, maxValuearrowCabin);
    arrowCabin->setLocalRotation(quatAngleAxis(arrow_FloatCabin, kLeft));
    // The cabin turns by the same angle in the opposite direction, which cancels the arm's tilt.
    cabin->setLocalRotation(quatAngleAxis(arrow_FloatCabin, kRight));
    SoundPitchCrane();
  }
  // At z 2.5 the limit is 7 degrees, at 2.62 or more it is 0. A changed limit acts on the tilt at
  // the next press of a tilt button, not at once.
  minValuearrowCabin = arrowCabinFor->localPosition().z < kCarriageClearZ ? 7.0f : 0.0f;
}

void ZKTCompactCrane::ArrowCabinFor() {
  // Sliding needs power, a tilt above 6.33 degrees and the shared chord key. If both direction
  // keys are held, the first branch wins.
  if (!onCraneCom_Bool || !(arrow_FloatCabin > kSlideCabinTilt) || !input().key(AB_CabinFor)) return;
  float step = speedArrowCabinFor * dt_;
  if (input().key(arrowCabinForKey)) {
    moveLocal(*arrowCabinFor, AF_min, step);
    SoundPitchCrane();
  } else if (input().key(arrowCabinBackKey)) {
    moveLocal(*arrowCabinFor, AF_max, step);
    SoundPitchCrane();
  }
}

void ZKTCompactCrane::AlignCylinders() {
  for (auto [a, b] : {std::pair{&pisA1, &pisA2}, std::pair{&pisB1, &pisB2}, std::pair{&pisC1, &pisC2}}) {
    // A cylinder with one end unset has nothing to aim at and is skipped.
    if (!*a || !*b) continue;
    aimAt(**a, **b);
    aimAt(**b, **a);
  }
}

// --- Message strip -----------------------------------------------------------------

void ZKTCompactCrane::PanelInfo() {
  if (onCraneCom_Bool) {
    VirtualControls& controls = scene().controls();
    const Input& in = input();
    bool hookStowed = !hookReleased();
    bool* owners[] = {&arrowRot_S1, &arrowFor_S1, &detSupport_S1, &startCrane_S1, &hook_S1};
    // A firing rule shows its message and becomes the strip's only owner; a quiet rule
    // that owns the strip sends it home.
    auto rule = [&](bool fires, bool& owner, const char* message) {
      if (fires) {
        panelInfoText->text = message;
        panelInfo_Bool = false;
        for (bool* o : owners) *o = true;
        owner = false;
      } else if (!owner) {
        panelInfo_Bool = true;
      }
    };
    bool slewLeft = controls.buttonHeld("RotIzq") || controls.axisLeft("HorCrane");
    rule(slewLeft && arrow_FloatCabin < kMessageCabinTilt, arrowRot_S1, kLiftCabinBeforeTurning);
    rule((in.key(arrowCabinForKey) || in.key(arrowCabinBackKey)) && in.key(AB_CabinFor) &&
             arrow_FloatCabin < kSlideCabinTilt,
         arrowFor_S1, kLiftCabin);
    const ZKTCompactSupport& s = *scriptC;
    // One false block flag out of the four is enough.
    bool padSet = !s.block_FL || !s.block_FR || !s.block_BL || !s.block_BR;
    rule(in.key(s.forKey) && in.key(s.supportForward) && padSet, detSupport_S1, kRemoveStand);
    // All three readings were refreshed earlier in this frame. The power switch itself tests only
    // the first two.
    bool outOfTravel = displayRot->text != "CENTER" || displayArrow > 0 || disArrowInt != 0;
    rule(in.key(startCrane) && outOfTravel, startCrane_S1, kOriginalPosition);
    bool boomKeys = (in.key(upArrow) && in.key(AB_UpEndDown)) || (in.key(downArrow) && in.key(AB_UpEndDown));
    bool telescope = controls.axisLeft("HorEnSal") || controls.axisRight("HorEnSal");
    rule(hookStowed && (boomKeys || telescope), hook_S1, kUnhook);
    if (arrow_FloatCabin > kMessageCabinTilt) {
      bool slew = controls.axisRight("HorCrane") || controls.axisLeft("HorCrane");
      rule(hookStowed && slew, hook_S1, kUnhook);
      if (hookStowed && slew) panelInfoText->fontSize = 13;
    }
  }
  // The strip slides every frame; its text goes only once it is fully home.
  RectTransform* strip = panelInfo->object().getComponent<RectTransform>();
  // The strip's object must carry a RectTransform, as the pointer is used right after this check.
  assert(strip && "the message strip is a UI rectangle");
  Vec2 target = panelInfo_Bool ? p_min : p_max;
  Vec3 next = moveTowards(Vec3(strip->anchoredPosition, 0), Vec3(target, 0), speedOpenPanel * dt_);
  strip->anchoredPosition = Vec2(next);
  // Exact comparison works here because moveTowards returns the target itself on the last step,
  // and p_min.y is a copy of minPanelInfo.
  if (strip->anchoredPosition.y == minPanelInfo) panelInfoText->text.clear();
}

// --- Scene table -------------------------------------------------------------------

void ZKTCompactCrane::describe(ClassInfo<ZKTCompactCrane>& c) {
  using S = ZKTCompactCrane;
  c.field("startCrane", &S::startCrane);
  c.field("startCraneBool", &S::startCraneBool);
  c.field("onCraneCom_Bool", &S::onCraneCom_Bool);
  c.field("startCrane_S1", &S::startCrane_S1);
  c.field("boomStand", &S::boomStand);
  c.field("rotCrane", &S::rotCrane);
  c.field("speedRot", &S::speedRot);
  c.field("rotationImage", &S::rotationImage);
  c.field("speedArrowFor", &S::speedArrowFor);
  c.field("disArrowInt", &S::disArrowInt);
  c.field("checkDis1", &S::checkDis1);
  c.field("checkDis2", &S::checkDis2);
  c.field("rotCable1", &S::rotCable1);
  c.field("rotCable2", &S::rotCable2);
  c.field("rotCable2_Bool", &S::rotCable2_Bool);
  c.field("speedRotCable", &S::speedRotCable);
  c.field("arrow1", &S::arrow1);
  c.field("minArrow1", &S::minArrow1);
  c.field("maxArrow1", &S::maxArrow1);
  c.field("endPos1", &S::endPos1);
  c.field("arrow2", &S::arrow2);
  c.field("minArrow2", &S::minArrow2);
  c.field("maxArrow2", &S::maxArrow2);
  c.field("endPos2", &S::endPos2);
  c.field("arrow3", &S::arrow3);
  c.field("minArrow3", &S::minArrow3);
  c.field("maxArrow3", &S::maxArrow3);
  c.field("endPos3", &S::endPos3);
  c.field("arrow4", &S::arrow4);
  c.field("minArrow4", &S::minArrow4);
  c.field("maxArrow4", &S::maxArrow4);
  c.field("upArrow", &S::upArrow);
  c.field("downArrow", &S::downArrow);
  c.field("AB_UpEndDown", &S::AB_UpEndDown);
  c.field("arrowUp", &S::arrowUp);
  c.field("minValuearrowUp", &S::minValuearrowUp);
  c.field("maxValuearrowUp", &S::maxValuearrowUp);
  c.field("speedArrowUp", &S::speedArrowUp);
  c.field("arrowUp_Float", &S::arrowUp_Float);
  // The cylinder ends are optional because AlignCylinders tests them before use. Other references,
  // such as rotCrane, are used without a test and so have to be set.
  c.field("pisC1", &S::pisC1).optional();
  c.field("pisC2", &S::pisC2).optional();
  c.field("displayArrow", &S::displayArrow);
  c.field("speedArrowDislpay", &S::speedArrowDislpay);
  c.field("arrowCabin", &S::arrowCabin);
  c.field("minValuearrowCabin", &S::minValuearrowCabin);
  c.field("maxValuearrowCabin", &S::maxValuearrowCabin);
  c.field("speedArrowCabin", &S::speedArrowCabin);
  c.field("arrow_FloatCabin", &S::arrow_FloatCabin);
  c.field("arrowCabinForKey", &S::arrowCabinForKey);
  c.field("arrowCabinBackKey", &S::arrowCabinBackKey);
  c.field("AB_CabinFor", &S::AB_CabinFor);
  c.field("arrowCabinFor", &S::arrowCabinFor);
  c.field("AF_min", &S::AF_min);
  c.field("AF_max", &S::AF_max);
  c.field("speedArrowCabinFor", &S::speedArrowCabinFor);
  c.field("cabin", &S::cabin);
  c.field("arrowRot_S1", &S::arrowRot_S1);
  c.field("arrowFor_S1", &S::arrowFor_S1);
  c.field("pisA1", &S::pisA1).optional();
  c.field("pisA2", &S::pisA2).optional();
  c.field("pisB1", &S::pisB1).optional();
  c.field("pisB2", &S::pisB2).optional();
  c.field("lightCrane", &S::lightCrane);
  c.field("speedLight", &S::speedLight);
  c.field("panelCrane", &S::panelCrane);
  c.field("panelRot", &S::panelRot);
  c.field("aR", &S::aR);
  c.field("aF", &S::aF);
  c.field("aU", &S::aU);
  c.field("displayRot", &S::displayRot);
  c.field("distanceArrow", &S::distanceArrow);
  c.field("powerCrane", &S::powerCrane);
  c.field("arrowUpIm", &S::arrowUpIm);
  c.field("panelInfo", &S::panelInfo);
  c.field("panelInfoText", &S::panelInfoText);
  c.field("minPanelInfo", &S::minPanelInfo);
  c.field("maxPanelInfo", &S::maxPanelInfo);
  c.field("p_min", &S::p_min);
  c.field("p_max", &S::p_max);
  c.field("speedOpenPanel", &S::speedOpenPanel);
  c.field("panelInfo_Bool", &S::panelInfo_Bool);
  c.field("detSupport_S1", &S::detSupport_S1);
  c.field("scriptC", &S::scriptC);
  c.field("hookC1", &S::hookC1);
  c.field("hook_S1", &S::hook_S1);
  c.field("PanelManejo", &S::PanelManejo);
  c.field("PanelPatas", &S::PanelPatas);
  c.field("PanelBotonHook", &S::PanelBotonHook);
  c.field("PanelPluma", &S::PanelPluma);
  c.operation("RotationCrane", &S::RotationCrane);
  c.operation("ArrowForward", &S::ArrowForward);
  c.operation("ArrowCabin", &S::ArrowCabin);
  c.operation("ArrowUp", &S::ArrowUp);
  c.operation("PanelInfo", &S::PanelInfo);
  c.operation("ArrowCabinFor", &S::ArrowCabinFor);
  c.operation("PowerCrane", &S::PowerCrane);
  c.operation("SoundPitchCrane", &S::SoundPitchCrane);
  // The name must match the string that PowerCrane passes to startSequence and stopSequence.
  c.sequence("LightCrane", &S::LightCrane);
}

}  // namespace halvaro
