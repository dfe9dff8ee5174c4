/*
 * Plays finger presses against two HUD scenes and checks who receives them: a button, a touch
 * control or the view behind the HUD. The fixture's frames carry the fingers in, and the outcome
 * is read from the Counter object's hits, the scene's virtual controls, the router's held state
 * and the input's pointerTakenByUi. Two tests press nothing and ask the engine where a button
 * could be pressed. Order matters throughout: a click needs a frame with the finger down and then
 * one without it, and the stick's values are read one frame after the finger has moved.
 */
#include "SceneFixture.h"

#include <algorithm>
#include <functional>

#include "engine/ui/TouchControls.h"
#include "engine/ui/Ui.h"

namespace halvaro::test {
namespace {

// An 800 x 400 canvas: three buttons (working, not interactable, disabled), a stick,
// a touch button and an arrow pad. Centres, in pixels from the top-left:
// Go (660, 330), Greyed (660, 170), Off (460, 170), Stick (120, 280) radius 80,
// Brake (440, 320), Pads (300, 330).
const char* kHud = R"({ "objects": [
  { "name": "Counter", "components": [ { "type": "HitCounter" } ] },
  { "name": "Hud", "components": [ { "type": "Canvas", "referenceSize": [800, 400] } ], "children": [
    { "name": "Go", "components": [
      { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [600, 40], "size": [120, 60] },
      { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Counter", "component": "HitCounter", "operation": "Hit" } ] } ] },
    { "name": "Greyed", "components": [
      { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [600, 200], "size": [120, 60] },
      { "type": "Image" },
      { "type": "Button", "interactable": false,
        "onClick": [ { "target": "Counter", "component": "HitCounter", "operation": "Hit" } ] } ] },
    { "name": "Off", "components": [
      { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [400, 200], "size": [120, 60] },
      { "type": "Image" },
      { "type": "Button", "enabled": false,
        "onClick": [ { "target": "Counter", "component": "HitCounter", "operation": "Hit" } ] } ] },
    { "name": "Stick", "components": [
      { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 40], "size": [160, 160] },
      { "type": "TouchStick", "horizontalAxis": "HoriManejo", "verticalAxis": "VertiManejo" } ] },
    { "name": "Brake", "components": [
      { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [400, 40], "size": [80, 80] },
      { "type": "TouchButton", "buttonName": "freno" } ] },
    { "name": "Pads", "components": [
      { "type": "RectTransform", "anchor": [0, 0], "pivot": [0, 0], "anchoredPosition": [220, 40], "size": [160, 60] },
      { "type": "TouchAxis", "axisName": "HorCrane", "orientation": "horizontal" } ] } ] } ] })";

class UiInputRouterTest : public SceneFixture {
 protected:
  // Tests that need the other scene call load again, which drops this one with its engine and
  // host.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(load(kHud)); }
  // The component is used without a null check, so a scene loaded here needs a root object Counter
  // with a HitCounter. The count starts from 0 again with each load.
  int hits() { return component<HitCounter>("Counter")->hits; }
  // Down for `frames` frames at `at`, then lifted.
  void tap(glm::vec2 at, int frames = 2) {
    // Finger 0 stays on one spot, and the empty frame after the loop is the release that makes the
    // click.
    for (int i = 0; i < frames; ++i) frame({{0, at}});
    frame();
  }
  VirtualControls& controls() { return scene().controls(); }
};

// The UI takes the pointer in the very frame of the press, while the operation waits for the
// release. The second empty frame shows that one release does not count twice.
TEST_F(UiInputRouterTest, ClickOnAButtonCallsItsOperationOnceAndTakesThePointer) {
  frame({{0, {660, 330}}});
  EXPECT_TRUE(engine().input().pointerTakenByUi) << "the camera rigs must not see a press on the HUD";
  frame({{0, {662, 331}}});
  EXPECT_EQ(hits(), 0) << "a click happens on release";
  frame();
  EXPECT_EQ(hits(), 1);
  frame();
  EXPECT_EQ(hits(), 1);

  frame({{0, {660, 330}}});
  // No element of kHud lies at (300, 100), so the finger ends on nothing. The count must stay at
  // the 1 left by the first click.
  frame({{0, {300, 100}}});  // slides off before letting go
  frame();
  EXPECT_EQ(hits(), 1) << "released away from the button";

  frame({{0, {300, 100}}});
  EXPECT_FALSE(engine().input().pointerTakenByUi) << "a press on the 3D view belongs to the camera";
  frame();
}

TEST_F(UiInputRouterTest, NonInteractableOrDisabledButtonCallsNothing) {
  // A greyed button still catches the press (it is a button on the HUD); a button whose
  // component is off is only a picture, which presses go through.
  for (auto [at, taken] : {std::pair{glm::vec2(660, 170), true}, std::pair{glm::vec2(460, 170), false}}) {
    // Two frames down and one up make a whole click, so a count still at 0 afterwards means that
    // neither button ran its operation.
    frame({{0, at}});
    EXPECT_EQ(engine().input().pointerTakenByUi, taken);
    frame({{0, at}});
    frame();
  }
  EXPECT_EQ(hits(), 0);
}

// Labels, icons and panels over buttons: only what can be pressed catches a press.
// Centres (pixels from the top-left): Labelled (100, 60), Iconed (300, 60), Covered
// (500, 60) under a press-target Blocker, Hidden (700, 60) inactive.
const char* kLabels = R"({ "objects": [
  { "name": "Counter", "components": [ { "type": "HitCounter" } ] },
  { "name": "Hud", "components": [ { "type": "Canvas", "referenceSize": [800, 400] } ], "children": [
    { "name": "Labelled", "components": [
      { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [40, -30], "size": [120, 60] },
      { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Counter", "component": "HitCounter", "operation": "Hit" } ] } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "anchor": [0.5, 0.5], "size": [200, 100] }, { "type": "Text", "text": "PLAY" } ] } ] },
    { "name": "Iconed", "components": [
      { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [240, -30], "size": [120, 60] },
      { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Counter", "component": "HitCounter", "operation": "Hit" } ] } ],
      "children": [ { "name": "Icon", "components": [
        { "type": "RectTransform", "anchor": [0.5, 0.5], "size": [40, 40] }, { "type": "Image", "pressTarget": true } ] } ] },
    { "name": "Covered", "components": [
      { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [440, -30], "size": [120, 60] },
      { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Counter", "component": "HitCounter", "operation": "Hit" } ] } ] },
    { "name": "Blocker", "components": [
      { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [420, -20], "size": [160, 80] },
      { "type": "Image", "color": [0, 0, 0, 120], "pressTarget": true } ] },
    { "name": "Hidden", "active": false, "components": [
      { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [640, -30], "size": [120, 60] },
      { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "Counter", "component": "HitCounter", "operation": "Hit" } ] } ] },
    { "name": "Underneath", "components": [
      { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [40, -130], "size": [120, 60] },
      { "type": "TouchButton", "buttonName": "freno" } ] },
    { "name": "Clock", "components": [
      { "type": "RectTransform", "anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": [60, -140], "size": [90, 34] },
      { "type": "Text", "text": "0:00.0" } ] } ] } ] })";

TEST_F(UiInputRouterTest, PressesGoThroughLabelsToTheirButtonAndArePassedOnByMarkedIcons) {
  ASSERT_NO_FATAL_FAILURE(load(kLabels));
  // The hits add up over the four taps: the first two raise the count to 2, and the last two must
  // leave it there.
  tap({100, 60});
  EXPECT_EQ(hits(), 1) << "the label over the whole button passes the press through";
  // The 40 x 40 icon is centred on its button and spans x 280 to 320, so this tap lands on the
  // icon. The press reaches the button because the icon is its child.
  tap({300, 60});
  EXPECT_EQ(hits(), 2) << "an icon marked as a press target presses its button";
  // Blocker is a sibling of Covered, not a child, so a press it catches has no button to be handed
  // to.
  tap({500, 60});
  EXPECT_EQ(hits(), 2) << "a press-target panel over a button keeps the press";
  tap({700, 60});
  EXPECT_EQ(hits(), 2) << "an inactive button is not there";
}

TEST_F(UiInputRouterTest, AButtonIsDrawnPressedOnlyWhileTheFingerIsOnIt) {
  ASSERT_NO_FATAL_FAILURE(load(kLabels));
  // The pointer belongs to the scene just loaded and would dangle after another load.
  const Button* b = component<Button>("Hud/Labelled");
  frame({{0, {100, 60}}});
  EXPECT_TRUE(render().router().held(b));
  // The finger stays down but is now over no element, so held must follow its position and not
  // merely the touch.
  frame({{0, {300, 200}}});
  EXPECT_FALSE(render().router().held(b)) << "slid off: no longer pressed";
  frame();
  EXPECT_FALSE(render().router().held(b));
}

TEST_F(UiInputRouterTest, AScriptAimsAtAButtonOnlyWhereAFingerCouldPressAndThePlayerSeeIt) {
  ASSERT_NO_FATAL_FAILURE(load(kLabels));
  frame();  // the screen is known from the first frame on
  // Blocker spans x 420 to 580 and y 20 to 100, all of Covered's 440 to 560 and 30 to 90. Clock
  // covers only part of Underneath, but its centre (100, 160) is in that part, and that is enough
  // for a refusal. Label covers all of Labelled and still does not hide it, being its child.
  struct Case {
    const char* button;
    const char* why;  // "" when it can be pressed
  } cases[] = {{"Hud/Labelled", ""}, {"Hud/Iconed", ""}, {"Hud/Covered", "is covered by \"Hud/Blocker\""},
               {"Hud/Hidden", "is not shown"}, {"Hud/Underneath", "is hidden under \"Hud/Clock\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Vec2 at;
    std::string why;
    const bool ok = engine().aimAtButton(*scene().find(c.button), &at, &why);
    EXPECT_EQ(ok, *c.why == 0);
    EXPECT_EQ(why, c.why);
  }
  Vec2 at;
  std::string why;
  ASSERT_TRUE(engine().aimAtButton(*scene().find("Hud/Labelled"), &at, &why));
  EXPECT_NEAR(at.x, 100, 1);
  // Labelled spans y 30 to 90 from the top, so its middle is at 60, which is 340 from the bottom.
  EXPECT_NEAR(at.y, 400 - 60, 1) << "from the bottom-left, as touches are";
}

// Aims at four buttons, changes one thing and aims again into the same vector. No frame runs in
// between, so the second call has to notice the change by itself.
TEST_F(UiInputRouterTest, AnAimFollowsWhatChangedSinceTheLastOne) {
  // The blocker moved to y -300 spans 300 to 380 from the top, well clear of Covered's 30 to 90.
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    const char* button;
    const char* why;  // "" when it can be pressed after the change
  } cases[] = {
      {"the blocker switched off", [](Scene& s) { s.find("Hud/Blocker")->setActive(false); }, "Hud/Covered", ""},
      {"the blocker moved away",
       [](Scene& s) { s.find("Hud/Blocker")->getComponent<RectTransform>()->anchoredPosition = {420, -300}; },
       "Hud/Covered", ""},
      {"the button greyed out", [](Scene& s) { s.find("Hud/Labelled")->getComponent<Button>()->interactable = false; },
       "Hud/Labelled", "is greyed out (not interactable)"},
      {"the hidden button shown", [](Scene& s) { s.find("Hud/Hidden")->setActive(true); }, "Hud/Hidden", ""},
      {"the clock's text switched off", [](Scene& s) { s.find("Hud/Clock")->getComponent<Text>()->setEnabled(false); },
       "Hud/Underneath", ""},
      {"the blocker renamed", [](Scene& s) { s.find("Hud/Blocker")->setName("Shade"); }, "Hud/Covered",
       "is covered by \"Hud/Shade\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh scene. If the changes added up, Covered would already be free
    // when the renamed blocker has to be reported.
    ASSERT_NO_FATAL_FAILURE(load(kLabels));
    frame();
    const std::vector<const Object*> buttons = {scene().find("Hud/Labelled"), scene().find("Hud/Covered"),
                                                scene().find("Hud/Hidden"), scene().find("Hud/Underneath")};
    std::vector<ButtonAim> aims;
    engine().aimAtButtons(buttons, &aims);
    c.change(scene());
    engine().aimAtButtons(buttons, &aims);
    // The answers come in the order of `buttons`, so the position there is the index into `aims`.
    // A case must name one of those four buttons, or the index runs past the end.
    const auto at = std::find(buttons.begin(), buttons.end(), scene().find(c.button)) - buttons.begin();
    EXPECT_EQ(aims[at].pressable, *c.why == 0);
    EXPECT_EQ(aims[at].whyNot, c.why);
  }
}

TEST_F(UiInputRouterTest, StickDraggedGivesAxisValuesAndDirections) {
  frame({{0, {120, 280}}});
  // The finger is 80 right of and 80 above the centre, 113 away, so it is pulled back to the
  // radius of 80 and gives 0.707 on each axis. The expected 0.68 fits a dead zone of 0.08: (0.707
  // - 0.08) / 0.92.
  frame({{0, {200, 200}}});  // up and to the right, past the rim
  frame({{0, {200, 200}}});  // the controls read the touch in the next capture
  EXPECT_NEAR(controls().axis("HoriManejo"), 0.68f, 0.02f) << "0.707 less the dead zone, stretched";
  EXPECT_NEAR(controls().axis("VertiManejo"), 0.68f, 0.02f);
  EXPECT_TRUE(controls().axisRight("HoriManejo"));
  EXPECT_TRUE(controls().axisUp("VertiManejo"));
  EXPECT_FALSE(controls().axisLeft("HoriManejo"));
  EXPECT_EQ(render().router().state(component<TouchStick>("Hud/Stick")).held, true);

  // 40 of the 80 pixels is -0.5, and with the same dead zone (0.5 - 0.08) / 0.92 gives the 0.457
  // below.
  frame({{0, {80, 280}}});  // half way to the left
  frame({{0, {80, 280}}});
  EXPECT_NEAR(controls().axis("HoriManejo"), -0.457f, 0.02f);
  EXPECT_NEAR(controls().axis("VertiManejo"), 0.0f, 0.02f);
  EXPECT_TRUE(controls().axisLeft("HoriManejo"));
  EXPECT_FALSE(controls().axisUp("VertiManejo"));

  // 4 of 80 pixels is 0.05, under the dead zone. The zone works on each axis alone, otherwise a
  // full push upwards would let this small drift through.
  frame({{0, {124, 200}}});  // straight up to the rim, a thumb's few pixels to the right
  frame({{0, {124, 200}}});
  EXPECT_EQ(controls().axis("HoriManejo"), 0) << "inside the dead zone";
  EXPECT_NEAR(controls().axis("VertiManejo"), 1.0f, 0.01f);

  // The first empty frame lifts the finger, and the second lets the controls read that.
  frame();
  frame();
  EXPECT_EQ(controls().axis("HoriManejo"), 0) << "the stick springs back when the finger lifts";
  EXPECT_FALSE(controls().axisLeft("HoriManejo"));
}

TEST_F(UiInputRouterTest, TwoTouchesDriveTwoControlsAtOnce) {
  // Each finger is followed by its id: 0 holds the stick in every frame until the brake is hidden,
  // whatever the other fingers do.
  frame({{0, {120, 280}}, {1, {440, 320}}});
  frame({{0, {40, 280}}, {1, {441, 321}}});
  frame({{0, {40, 280}}, {1, {441, 321}}});
  EXPECT_LT(controls().axis("HoriManejo"), -0.95f);
  EXPECT_TRUE(controls().buttonHeld("freno"));

  // Pads spans x 220 to 380 with its middle at 300, so x 350 is in the right half.
  frame({{0, {40, 280}}, {2, {350, 330}}});  // the brake finger lifts, a third lands on the arrow pad
  frame({{0, {40, 280}}, {2, {350, 330}}});
  EXPECT_FALSE(controls().buttonHeld("freno"));
  EXPECT_LT(controls().axis("HoriManejo"), -0.95f) << "the stick finger is still down";
  EXPECT_EQ(controls().axis("HorCrane"), 1) << "the right arrow";

  controls().setVisible("freno", false);
  // Finger 1 was up in the two frames before, so this is a new press on the spot where the brake
  // was. It must pass through the hidden control and leave the pointer to the view.
  frame({{1, {440, 320}}});
  frame({{1, {440, 320}}});
  EXPECT_FALSE(controls().buttonHeld("freno")) << "a hidden control cannot be touched";
  EXPECT_FALSE(engine().input().pointerTakenByUi);
}

}  // namespace
}  // namespace halvaro::test
