// The crane superstructure on the carrier: power and its interlocks, slewing, the four
// telescopic boom sections, boom elevation, the tilting and sliding cabin, the hydraulic
// cylinders and the operator panel with its message strip.
//
// Per frame, in this order: RotationCrane, ArrowForward, ArrowCabin, ArrowUp, PanelInfo,
// ArrowCabinFor, then the "PanelGrua" power switch. Late in the frame the cylinder pairs
// turn to face each other. Angles are degrees, times seconds, lengths local units
// (metres on our carrier). The hook counts as released exactly while `hookC1` carries a
// physics body.
#pragma once

#include <string>
#include <vector>

#include "common/CranePower.h"
#include "engine/input/Key.h"
#include "engine/physics/PhysicsValues.h"
#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/ui/Ui.h"
#include "outriggers/ZKTCompactSupport.h"

namespace halvaro {

template <class T>
class ClassInfo;
class ZKTCompactCar;

class ZKTCompactCrane : public Component, public CranePower {
 public:
  using Speed = Checked<Bound::NonNegative>;  // the scene loader refuses a negative speed

  // --- Power (and the travel-position query key of message rule 4) ---
  Key startCrane;                // held: complain when the crane is out of its travel position
  bool startCraneBool = true;    // state: true while off, so the next "PanelGrua" powers on
  bool onCraneCom_Bool = false;  // true while powered; read by every crane, outrigger and hook motion
  bool startCrane_S1 = true;     // owner flag of message rule 4 (false while it owns the strip)
  Ref<Object> boomStand;         // boom rest stand: Euler (-68, 0, 0) powered, (0, 0, 0) off

  // --- Slewing ---
  Ref<Object> rotCrane;          // the turning superstructure (turns about its own up axis)
  Speed speedRot = 0;            // degrees per second
  float rotationImage = 0;       // state: slew counter, degrees, opposite sign to the turn, never wrapped

  // --- Telescoping ---
  Speed speedArrowFor = 0;       // section travel, local units per second
  int disArrowInt = 0;           // boom length reading: marker distance x 3.6, truncated
  Ref<Object> checkDis1, checkDis2;  // the two markers whose distance measures the boom
  Ref<Object> rotCable1, rotCable2;  // cable drums turned (about local x) while telescoping
  bool rotCable2_Bool = false;   // true on frames in which the hoist turns its drum (written by the hook)
  Speed speedRotCable = 0;       // drum speed, degrees per second
  Ref<Object> arrow1;
  Vec3 minArrow1{0, 0, 0}, maxArrow1{0, 0, 0};  // local positions fully in / fully out
  Vec3 endPos1{0, 0, 0};                         // state: section 1 as recorded last frame
  Ref<Object> arrow2;
  Vec3 minArrow2{0, 0, 0}, maxArrow2{0, 0, 0};
  Vec3 endPos2{0, 0, 0};
  Ref<Object> arrow3;
  Vec3 minArrow3{0, 0, 0}, maxArrow3{0, 0, 0};
  Vec3 endPos3{0, 0, 0};
  Ref<Object> arrow4;
  Vec3 minArrow4{0, 0, 0}, maxArrow4{0, 0, 0};

  // --- Boom keys watched by message rule 5 ---
  Key upArrow, downArrow, AB_UpEndDown;

  // --- Boom elevation ---
  Ref<Object> arrowUp;             // the boom pivot, turned about its left axis
  float minValuearrowUp = 0, maxValuearrowUp = 0;  // degrees
  Speed speedArrowUp = 0;          // degrees per second
  float arrowUp_Float = 0;         // boom elevation, degrees; read by the hook
  Ref<Object> pisC1, pisC2;        // boom lift cylinder: barrel and rod (either may be unset)
  float displayArrow = 0;          // boom angle indicator, degrees in [0, 110]
  Speed speedArrowDislpay = 0;     // indicator speed, degrees per second

  // --- Cabin tilt and slide ---
  Ref<Object> arrowCabin;          // the cabin's tilting arm (left axis)
  float minValuearrowCabin = 0;    // state: 7 with the carriage forward of z 2.62, else 0; set every frame
  float maxValuearrowCabin = 0;    // degrees
  Speed speedArrowCabin = 0;       // degrees per second
  float arrow_FloatCabin = 0;      // cabin tilt, degrees
  Key arrowCabinForKey, arrowCabinBackKey, AB_CabinFor;  // slide chords: either key with AB_CabinFor
  Ref<Object> arrowCabinFor;       // the sliding carriage
  Vec3 AF_min{0, 0, 0}, AF_max{0, 0, 0};  // carriage end positions, local
  Speed speedArrowCabinFor = 0;    // local units per second
  Ref<Object> cabin;               // the operator cabin, turned back by the tilt about its right axis

  // --- Owner flags of message rules 1 and 2 ---
  bool arrowRot_S1 = true;
  bool arrowFor_S1 = true;

  // --- Two more cylinder pairs (either member may be unset) ---
  Ref<Object> pisA1, pisA2, pisB1, pisB2;

  // --- Lights and panel ---
  std::vector<Ref<Light>> lightCrane;  // crane lights, blinking while powered
  Checked<Bound::Positive> speedLight = 0.5f;  // seconds between blink changes
  std::vector<Ref<Image>> panelCrane;  // operator panel images, enabled while powered
  Ref<Image> panelRot;                 // slew indicator image
  Ref<Image> aR, aF, aU;               // motion lamps: slew, telescope, boom elevation
  Ref<Text> displayRot;                // slew indicator text: "CENTER" or "NO"
  Ref<Text> distanceArrow;             // boom length reading
  Ref<Image> powerCrane;               // power lamp
  Ref<Image> arrowUpIm;                // boom angle indicator image

  // --- Message strip ---
  Ref<Image> panelInfo;                // the strip; slides by its RectTransform's anchored position
  Ref<Text> panelInfoText;
  float minPanelInfo = 0, maxPanelInfo = 0;  // vertical anchored position hidden / shown
  Vec2 p_min{0, 0}, p_max{0, 0};             // state: set once at start, x = 135.786
  Speed speedOpenPanel = 0;                  // anchored-position units per second
  bool panelInfo_Bool = true;                // state: true heads for hidden, false for shown
  bool detSupport_S1 = true;                 // owner flag of message rule 3
  Ref<ZKTCompactSupport> scriptC;            // the carrier's outriggers (rule 3)

  // --- Hook and control groups ---
  Ref<Object> hookC1;                  // the hook's object: released while it carries a physics body
  bool hook_S1 = true;                 // owner flag of message rules 5 and 6
  Ref<Object> PanelManejo, PanelPatas, PanelBotonHook, PanelPluma;

  void onStart() override;
  void onUpdate(float dt) override;
  void onLateUpdate(float dt) override;

  // The per-frame steps, public so that the frame order can be tested step by step.
  void RotationCrane();
  void ArrowForward();
  void ArrowCabin();
  void ArrowUp();
  void PanelInfo();
  void ArrowCabinFor();
  // Aligns the cylinder pairs A, B and C (the late step).
  void AlignCylinders();

  void PowerCrane();        // toggles the power mode; only the power switch calls it
  Sequence LightCrane();    // blinks the crane lights every speedLight seconds
  void SoundPitchCrane() override;  // one step of the carrier's engine pitch towards 1.95
  bool cranePowered() const override { return onCraneCom_Bool; }

  bool hookReleased() const;

  static void describe(ClassInfo<ZKTCompactCrane>& c);

  static constexpr float kStripX = 135.786f;  // the strip's horizontal anchored position

 private:
  void PowerSwitch();
  ZKTCompactCar& car() const;
  float dt_ = 0;
};

}  // namespace halvaro
