/*
 * Feeds raw keys, fingers, pointer movement and script values into the input layer and checks what
 * game code reads back after a capture. Device state is captured first and the on-screen controls
 * are then captured from it, so a changed raw value shows up only after the next capture or step.
 * Some cases run whole engine frames; others call capture() directly to control the bindings or to
 * use an Input without a scene. Log messages are collected through a temporary sink to count how
 * often a problem is reported.
 */
#include "SceneTestContext.h"

#include <cstring>

#include "engine/input/ControlBindings.h"
#include "engine/input/RandomInput.h"

namespace halvaro::test {

namespace {
// One control of each kind under a single canvas: a stick with two axes, a pad with a vertical
// axis only, and a button.
const char* kControls = R"({ "objects": [
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Stick", "components": [ { "type": "TouchStick", "horizontalAxis": "HoriManejo", "verticalAxis": "VertiManejo" } ] },
    { "name": "Pad", "components": [ { "type": "TouchAxis", "axisName": "OutBrazo", "orientation": "vertical" } ] },
    { "name": "Brake", "components": [ { "type": "TouchButton", "buttonName": "freno" } ] } ] } ] })";
}

TEST(Input, KeyEdgesComeFromOneCaptureAFrame) {
  SceneTestContext t;
  t.load(kControls);
  Key w = *keyFromName("W");
  int pressed = 0, released = 0, held = 0;
  t.setKey("W", true);
  for (int i = 0; i < 30; ++i) {
    t.step();
    // Each call adds 0 or 1, so the totals are the numbers of frames in which the answer was true.
    pressed += t.engine->input().keyDown(w);
    held += t.engine->input().key(w);
  }
  t.setKey("W", false);
  for (int i = 0; i < 5; ++i) {
    t.step();
    released += t.engine->input().keyUp(w);
  }
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(held, 30);
  EXPECT_EQ(released, 1);
}

// Button edges last one frame, but the axis directions are levels: held at -1 for 20 frames,
// axisLeft() is true 20 times while buttonDown() is true once.
TEST(Input, VirtualButtonsAndAxesKeepTheirStatesFrameAfterFrame) {
  SceneTestContext t;
  t.load(kControls);
  VirtualControls& vc = t.scene().controls();
  vc.setScriptButton("freno", true);
  vc.setScriptAxis("HoriManejo", -1);
  vc.setScriptAxis("OutBrazo", 0.5f);
  int down = 0, held = 0, left = 0, up = 0, right = 0;
  for (int i = 0; i < 20; ++i) {
    t.step();
    down += vc.buttonDown("freno");
    held += vc.buttonHeld("freno");
    left += vc.axisLeft("HoriManejo");
    right += vc.axisRight("HoriManejo");
    up += vc.axisUp("OutBrazo");
  }
  EXPECT_EQ(down, 1) << "pressed this frame only once";
  EXPECT_EQ(held, 20);
  EXPECT_EQ(left, 20) << "an axis held left is pressed-left in every frame";
  EXPECT_EQ(right, 0);
  EXPECT_EQ(up, 20);
  EXPECT_FALSE(vc.axisLeft("OutBrazo")) << "a vertical pad has no left";
  EXPECT_FLOAT_EQ(vc.axis("HoriManejo"), -1);
  vc.setScriptButton("freno", false);
  // The release is visible in this one frame and must be gone after the next step.
  t.step();
  EXPECT_TRUE(vc.buttonUp("freno"));
  t.step();
  EXPECT_FALSE(vc.buttonUp("freno"));
}

// Names are read every frame, often from the same characters: one buffer holding one
// name, then another, reads each control in turn, and a name it does not define reads
// neutral.
TEST(Input, ANameBufferReusedForAnotherNameReadsThatControl) {
  SceneTestContext t;
  t.load(kControls);
  VirtualControls& vc = t.scene().controls();
  vc.setScriptAxis("HoriManejo", -1);
  vc.setScriptAxis("VertiManejo", 0.5f);
  t.step();
  char name[16] = "HoriManejo";
  EXPECT_FLOAT_EQ(vc.axis(name), -1);
  // The address stays the same while the characters change. A lookup that remembered the pointer
  // alone would still return -1 here.
  std::strcpy(name, "VertiManejo");
  EXPECT_FLOAT_EQ(vc.axis(name), 0.5f);
  // Same length as a defined name and different only in its last character, so the whole name has
  // to be compared.
  std::strcpy(name, "VertiManejX");
  EXPECT_FLOAT_EQ(vc.axis(name), 0);
  std::strcpy(name, "freno");
  EXPECT_FALSE(vc.buttonHeld(name));
  vc.setScriptButton("freno", true);
  t.step();
  EXPECT_TRUE(vc.buttonHeld(name));
}

TEST(Input, KeyboardBindingsDriveOnlyShownControls) {
  SceneTestContext t;
  ControlBindings bindings;
  std::string err;
  ASSERT_TRUE(bindings.loadText(R"({ "axes": { "VertiManejo": { "positive": ["W"], "negative": ["S"] } },
                                     "buttons": { "freno": { "keys": ["Space"] } } })", "b.json", &err)) << err;
  t.load(kControls);
  VirtualControls& vc = t.scene().controls();
  t.setKey("S", true);
  t.setKey("Space", true);
  // Order matters: the controls read the keys from the input's latest capture, so the input goes
  // first.
  t.engine->input().capture(0.016f);
  vc.capture(t.engine->input(), &bindings);
  EXPECT_FLOAT_EQ(vc.axis("VertiManejo"), -1);
  EXPECT_TRUE(vc.buttonHeld("freno"));
  // Hidden (by name, or with its canvas off): the keys rest.
  vc.setVisible("freno", false);
  t.find<Canvas>("Hud")->setEnabled(false);
  // The keys are still held and the input is not captured again, so the neutral values can come
  // only from the hiding.
  vc.capture(t.engine->input(), &bindings);
  EXPECT_FLOAT_EQ(vc.axis("VertiManejo"), 0);
  EXPECT_FALSE(vc.buttonHeld("freno"));
}

TEST(Input, ControlsShownTogetherMayNotShareAKeyOrGamepadInput) {
  SceneTestContext t;
  ControlBindings bindings;
  std::string err;
  // S is both the negative key of the axis and the button's key. Loading accepts this, because the
  // clash depends on which controls are shown.
  ASSERT_TRUE(bindings.loadText(R"({ "axes": { "VertiManejo": { "positive": ["W"], "negative": ["S"] } },
                                     "buttons": { "freno": { "keys": ["S"] } } })", "b.json", &err)) << err;
  t.load(kControls);
  std::vector<std::string> errors;
  auto old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  VirtualControls& vc = t.scene().controls();
  vc.setVisible("freno", false);  // not shown together yet: no clash
  vc.capture(t.engine->input(), &bindings);
  EXPECT_TRUE(errors.empty());
  vc.setVisible("freno", true);
  // Three captures with the clash present must still give a single message.
  for (int i = 0; i < 3; ++i) vc.capture(t.engine->input(), &bindings);
  Log::setSink(old);
  // Stops here if the count is wrong, because errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u) << "reported once";
  for (const char* part : {"\"VertiManejo\"", "\"freno\"", "the key S"})
    EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
}

TEST(Input, AnUndefinedControlReadsNeutralAndWarnsOnce) {
  SceneTestContext t;
  t.load(kControls);
  std::vector<std::string> warnings;
  auto old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Warning) warnings.push_back(m);
  });
  VirtualControls& vc = t.scene().controls();
  // Nine reads through three different functions share one warning, so it is kept per name and not
  // per call.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(vc.axis("Nope"), 0);
    EXPECT_FALSE(vc.buttonDown("Nope"));
    EXPECT_FALSE(vc.axisUp("Nope"));
  }
  Log::setSink(old);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"Nope\""), std::string::npos);
}

TEST(Input, TouchesCarryPhasesAndMovement) {
  Input in;
  in.raw().fingers = {{1, {100, 100}}};
  in.capture(0.016f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  in.raw().fingers = {{1, {110, 95}}, {2, {500, 200}}};
  in.capture(0.016f);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  // From (100, 100) to (110, 95) is (10, -5).
  EXPECT_EQ(in.touches()[0].deltaPosition, Vec2(10, -5));
  EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);
  in.raw().fingers = {{2, {500, 200}}};
  in.capture(0.016f);
  // The lifted finger is missing from the raw list but is still reported for one capture as Ended,
  // after the fingers that are down. That is why finger 1 is now at index 1.
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(in.touches()[1].phase, TouchPhase::Ended);
  EXPECT_EQ(in.touches()[1].fingerId, 1);
}

TEST(Input, PointerAxisScalesComeFromTheInputSettingsAndBadOnesAreRefused) {
  struct Case {
    const char* section;
    const char* error;  // "" when the file is good
  };
  const Case cases[] = {
      {R"({ "Mouse X": 0.25, "Mouse ScrollWheel": 2 })", ""},
      {R"({ "Mouse Z": 1 })", "in.json: pointerAxes, field \"Mouse Z\": not a pointer axis"},
      {R"({ "Mouse Y": 0 })", "in.json: pointerAxes, field \"Mouse Y\": expected a scale above 0"},
      {R"({ "Mouse Y": "fast" })", "in.json: pointerAxes, field \"Mouse Y\": expected a scale above 0"},
      {R"([1, 2])", "in.json: pointerAxes: expected an object"},
  };
  for (const Case& c : cases) {
    ControlBindings b;
    std::string err;
    // The case's text is spliced in as the value of pointerAxes, so it may be any JSON value, even
    // the array in the last case.
    const bool ok = b.loadText(std::string(R"({ "pointerAxes": )") + c.section + "}", "in.json", &err);
    // !*c.error is true when the expected message is empty, that is, when the file should load.
    EXPECT_EQ(ok, !*c.error) << c.section;
    EXPECT_EQ(err.substr(0, std::string(c.error).size()), c.error);
    if (!ok) continue;
    EXPECT_FLOAT_EQ(b.pointerScale("Mouse X"), 0.25f);
    EXPECT_FLOAT_EQ(b.pointerScale("Mouse Y"), ControlBindings::kDefaultPointerScale) << "unset: the default";
    Input in;
    for (const char* axis : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) in.setAxisScale(axis, b.pointerScale(axis));
    // This first capture sets the starting pointer position, so the next one measures just the
    // movement added below.
    in.capture(1 / 60.0f);
    in.raw().pointer += Vec2(8, -4);
    in.raw().scroll = 3;
    in.capture(1 / 60.0f);
    // 8 * 0.25 = 2 for X and 3 * 2 = 6 for the wheel. Y has no scale in the file, so -4 becomes
    // -0.4 through the default.
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 6);
  }
}

// The soak's random player moves and lifts only the fingers it put down: a key tapping an
// on-screen button holds a finger of its own in the same list, down one frame, up the next.
TEST(Input, RandomInputLeavesOtherFingersAlone) {
  RawInput raw;
  raw.screenSize = Vec2(800, 400);
  // A fixed seed makes the same moves on each run, so a failing frame can be reproduced.
  RandomInput random(7);
  const RawInput::Finger key{200001, Vec2(400, 200)};
  for (int frame = 0; frame < 2000; ++frame) {
    // Put at the front, the key's finger shifts the others by one place. A player that remembered
    // its fingers by index would then move or lift the wrong one.
    if (frame % 2 == 0) raw.fingers.insert(raw.fingers.begin(), key);
    random.apply(raw);
    auto it = std::find_if(raw.fingers.begin(), raw.fingers.end(), [](auto& f) { return f.id == 200001; });
    if (frame % 2 == 0) {
      ASSERT_NE(it, raw.fingers.end()) << "frame " << frame;
      ASSERT_EQ(it->position, key.position) << "frame " << frame;
    }
    // The key goes up again before the next frame, so the limit of three below counts the random
    // player's fingers alone.
    if (it != raw.fingers.end()) raw.fingers.erase(it);
    ASSERT_LE(raw.fingers.size(), 3u);
  }
}

}  // namespace halvaro::test
