/*
 * Checks the single message strip that the crane's rules share: which text it shows, which rule
 * owns it, and where it stands when open, sliding or home. The flags read inverted: an owner's
 * flag is false while it has the strip, and panelInfo_Bool is false while the strip is open. A
 * rule fires on a control that is held, so the tests leave the control on while frames run and let
 * go only to watch the strip close. Tilt is written straight into arrow_FloatCabin to choose which
 * rule applies.
 */
#include "CraneScene.h"

namespace halvaro::test {

namespace {
// Compared with the strip's text in full, so a change of wording in the crane has to be made here
// too.
constexpr const char* kCabinFirst = "LIFT THE CABIN BEFORE TURNING THE CRANE";
constexpr const char* kUnhook = "UNHOOK THE HOOK BEFORE OPERATING THE CRANE";
constexpr const char* kTravel = "CRANE ARROW SHOULD BE IN ORIGINAL POSITION";
constexpr const char* kStand = "REMOVE THE STAND UNDER THE SUPPORT";
}  // namespace

class MessageStrip : public CraneScene {
 public:
  Vec2 stripAt() { return crane().panelInfo->object().getComponent<RectTransform>()->anchoredPosition; }
  // Looks the flag up in the current crane at each call, since the scene is reloaded between
  // cases. A name not listed falls through to hook_S1, so a new owner needs its own line.
  bool* owner(const std::string& name) {
    ZKTCompactCrane& c = crane();
    if (name == "arrowRot_S1") return &c.arrowRot_S1;
    if (name == "arrowFor_S1") return &c.arrowFor_S1;
    if (name == "detSupport_S1") return &c.detSupport_S1;
    if (name == "startCrane_S1") return &c.startCrane_S1;
    return &c.hook_S1;
  }
  // Each negated flag adds one, so a result of 1 means that exactly one rule owns the strip.
  int ownersDown() {
    ZKTCompactCrane& c = crane();
    return !c.arrowRot_S1 + !c.arrowFor_S1 + !c.detSupport_S1 + !c.startCrane_S1 + !c.hook_S1;
  }
};

TEST_F(MessageStrip, EachRuleShowsItsMessageAndOwnsTheStrip) {
  struct Case {
    const char* what;
    float tilt;
    bool released;
    std::function<void(MessageStrip&)> act;
    const char* message;  // "" when nothing shows (a hidden strip clears its text)
    // nullptr skips both ownership checks for that case.
    const char* owner;
    bool open;
  };
  // A tilt of 5 stands for the cabin down and 20 for the cabin up; 9.34 is the edge, where the
  // telescope is still refused for the stowed hook. Each action leaves its control on, so the rule
  // is still firing when the checks run.
  std::vector<Case> cases = {
      {"slew left, cabin down", 5, false, [](MessageStrip& t) { t.controls().setScriptAxis("HorCrane", -1); },
       kCabinFirst, "arrowRot_S1", true},
      {"RotIzq, cabin down", 5, true, [](MessageStrip& t) { t.controls().setScriptButton("RotIzq", true); },
       kCabinFirst, "arrowRot_S1", true},
      {"slew right, cabin down", 5, false, [](MessageStrip& t) { t.controls().setScriptAxis("HorCrane", 1); }, "",
       nullptr, false},
      {"slew right, cabin up, hook stowed", 20, false,
       [](MessageStrip& t) { t.controls().setScriptAxis("HorCrane", 1); }, kUnhook, "hook_S1", true},
      {"telescope, cabin down, hook stowed", 9.34f, false,
       [](MessageStrip& t) { t.controls().setScriptAxis("HorEnSal", 1); }, kUnhook, "hook_S1", true},
      {"telescope, cabin up, hook stowed: rule 6 sends it home", 20, false,
       [](MessageStrip& t) { t.controls().setScriptAxis("HorEnSal", -1); }, "", "hook_S1", false},
      {"telescope and slew, cabin up, hook stowed", 20, false,
       [](MessageStrip& t) {
         // The telescope alone sends the strip home at this tilt, as the case before shows; adding
         // the slew must still open it.
         t.controls().setScriptAxis("HorEnSal", 1);
         t.controls().setScriptAxis("HorCrane", 1);
       },
       kUnhook, "hook_S1", true},
      {"boom keys, hook stowed", 5, false,
       [](MessageStrip& t) {
         t.key(t.crane().upArrow, true);
         t.key(t.crane().AB_UpEndDown, true);
       },
       kUnhook, "hook_S1", true},
      {"boom keys, hook released", 5, true,
       [](MessageStrip& t) {
         t.key(t.crane().downArrow, true);
         t.key(t.crane().AB_UpEndDown, true);
       },
       "", nullptr, false},
      {"travel key off centre", 20, true,
       [](MessageStrip& t) {
         t.crane().rotationImage = 30;
         t.key(t.crane().startCrane, true);
       },
       kTravel, "startCrane_S1", true},
      {"travel key telescoped", 20, true,
       [](MessageStrip& t) {
         // A nonzero length counter alone must bring up no message.
         t.crane().disArrowInt = 5;
         t.crane().checkDis2 = t.crane().checkDis1;  // keep the reading off the boom for this case
         t.key(t.crane().startCrane, true);
       },
       "", nullptr, false},
      {"travel key in travel position", 20, true,
       [](MessageStrip& t) { t.key(t.crane().startCrane, true); }, "", nullptr, false},
      {"outrigger chord with a pad set", 20, true,
       [](MessageStrip& t) {
         ZKTCompactSupport& s = *t.crane().scriptC;
         s.supportDetBL->setParent(s.pointLiftBL.get());  // a pad left set under a beam that is in
         t.key(s.forKey, true);
         t.key(s.supportForward, true);
       },
       kStand, "detSupport_S1", true},
      {"two rules at once: the later wins", 5, false,
       [](MessageStrip& t) {
         t.controls().setScriptAxis("HorCrane", -1);
         t.controls().setScriptAxis("HorEnSal", 1);
       },
       kUnhook, "hook_S1", true},
  };
  for (Case& k : cases) {
    // Reloading first keeps one case's owner flags and strip position from reaching the next.
    SetUp();
    ZKTCompactCrane& c = crane();
    ZKTCompactSupport& s = *c.scriptC;
    s.forKey = *keyFromName("F1");  // the outriggers choose theirs; any two keys do here
    s.supportForward = *keyFromName("F2");
    powerOn();
    if (k.released) hook().Release();
    c.arrow_FloatCabin = k.tilt;
    k.act(*this);
    // Long enough for the strip to finish its slide, so its position can be compared exactly with
    // an end point.
    simulate(1.0f);
    EXPECT_EQ(c.panelInfoText->text, k.message) << k.what;
    if (k.owner) {
      EXPECT_FALSE(*owner(k.owner)) << k.what;
      EXPECT_EQ(ownersDown(), 1) << k.what;
    }
    EXPECT_EQ(!c.panelInfo_Bool, k.open) << k.what;
    EXPECT_EQ(stripAt(), k.open ? c.p_max : c.p_min) << k.what;
  }
}

TEST_F(MessageStrip, LettingGoSlidesTheStripHomeAndClearsTheTextOnlyOnArrival) {
  ZKTCompactCrane& c = crane();
  powerOn();
  EXPECT_EQ(c.p_min, Vec2(135.786f, c.minPanelInfo));
  EXPECT_EQ(c.p_max, Vec2(135.786f, c.maxPanelInfo));
  c.arrow_FloatCabin = 5;
  controls().setScriptAxis("HorCrane", -1);
  step();
  Vec2 first = stripAt();
  EXPECT_NEAR(glm::distance(first, c.p_min), c.speedOpenPanel * kDt, 1e-3f) << "one constant-speed step";
  simulate(1);
  EXPECT_EQ(stripAt(), c.p_max);
  controls().setScriptAxis("HorCrane", 0);
  // Three frames are enough to start the strip closing but not to bring it home, so the text must
  // still be there.
  step(3);
  EXPECT_TRUE(c.panelInfo_Bool);
  EXPECT_EQ(c.panelInfoText->text, kCabinFirst) << "readable while it slides away";
  EXPECT_FALSE(c.arrowRot_S1) << "the owner keeps its flag down until another rule fires";
  simulate(1);
  EXPECT_EQ(stripAt(), c.p_min);
  EXPECT_EQ(c.panelInfoText->text, "");
}

TEST_F(MessageStrip, SlewRefusedAboveTheCabinLimitSetsSize13ForEveryLaterMessage) {
  ZKTCompactCrane& c = crane();
  powerOn();
  int before = c.panelInfoText->fontSize;
  c.arrow_FloatCabin = 5;
  axis("HorCrane", -1, 0.2f);
  EXPECT_EQ(c.panelInfoText->fontSize, before) << "below 9.34 rule 6 is not even evaluated";
  EXPECT_EQ(c.panelInfoText->text, kCabinFirst);
  // With the cabin up the slew is refused for the stowed hook instead, and that rule sets the font
  // size along with the text.
  c.arrow_FloatCabin = 20;
  axis("HorCrane", 1, 0.2f);
  EXPECT_EQ(c.panelInfoText->text, kUnhook);
  EXPECT_EQ(c.panelInfoText->fontSize, 13);
  c.arrow_FloatCabin = 5;
  axis("HorCrane", -1, 0.2f);
  EXPECT_EQ(c.panelInfoText->text, kCabinFirst);
  EXPECT_EQ(c.panelInfoText->fontSize, 13) << "never set back";
}

TEST_F(MessageStrip, WithTheCraneOffTheRulesRestAndAnOpenStripStaysOpen) {
  ZKTCompactCrane& c = crane();
  powerOn();
  c.arrow_FloatCabin = 5;
  controls().setScriptAxis("HorCrane", -1);
  simulate(1);
  ASSERT_FALSE(c.panelInfo_Bool);
  powerOn();  // still holding: the rule fires in the frame of the switch-off
  ASSERT_FALSE(c.onCraneCom_Bool);
  // With the crane on, letting go would slide the strip home; switched off, nothing moves it.
  controls().setScriptAxis("HorCrane", 0);
  simulate(1);
  EXPECT_FALSE(c.panelInfo_Bool);
  EXPECT_EQ(stripAt(), c.p_max);
  // The strip stays out but shows no words, because its text component is disabled.
  EXPECT_FALSE(c.panelInfoText->enabled());
}

}  // namespace halvaro::test
