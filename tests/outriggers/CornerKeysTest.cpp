// The corner buttons' own keys (the "uiButtons" bindings): each key or gamepad button
// taps its corner button through the HUD's hit test, so it picks only the corner whose
// button a finger could press at that moment.
#include "engine/base/Log.h"
#include "tests/outriggers/OutriggerScene.h"

namespace halvaro::test {
namespace {

class CornerKeys : public OutriggerScene {
 protected:
  void SetUp() override {
    bindingsFile = gameFolders().data + "/bindings.json";
    load(true);
  }
  // Held for `frames` frames, then let go.
  void holdKey(const char* name, int frames = 1) {
    engine->input().raw().keys[keyFromName(name)->code] = true;
    step(frames);
    engine->input().raw().keys[keyFromName(name)->code] = false;
    step();
  }
  void holdPad(GamepadButton b) {
    GamepadState& pad = engine->input().raw().gamepad;
    pad.connected = true;
    pad.buttons[static_cast<int>(b)] = true;
    step();
    pad.buttons[static_cast<int>(b)] = false;
    step();
  }
  std::array<bool, 4> leftOut() {
    return {corner(0).leftOut, corner(1).leftOut, corner(2).leftOut, corner(3).leftOut};
  }
};

TEST_F(CornerKeys, EachKeyAndGamepadButtonPicksItsOwnCornerOncePerPress) {
  std::vector<std::string> errors;
  auto old = Log::setSink([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  startPowered();
  struct Case {
    const char* key;
    GamepadButton pad;
  };
  const Case cases[] = {{"Alpha1", GamepadButton::Y},
                        {"Alpha2", GamepadButton::B},
                        {"Alpha3", GamepadButton::LeftThumb},
                        {"Alpha4", GamepadButton::DpadRight}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kCorners[i]);
    std::array<bool, 4> expect = leftOut();
    holdKey(cases[i].key, 20);  // a long press is still one tap
    expect[i] = false;
    EXPECT_EQ(leftOut(), expect);
    holdPad(cases[i].pad);
    expect[i] = true;
    EXPECT_EQ(leftOut(), expect);
  }
  Log::setSink(old);
  EXPECT_TRUE(errors.empty()) << "the corner keys share no input with what the powered crane shows: "
                              << (errors.empty() ? "" : errors[0]);
}

TEST_F(CornerKeys, AKeyPressesNothingWhereAFingerCouldNot) {
  // Crane off: the outrigger panel and its corner buttons are hidden.
  start();
  holdKey("Alpha1");
  EXPECT_TRUE(corner(0).leftOut);
  // Powered, with the FR button laid over FL's: FL's key meets FR's button on top and
  // presses neither.
  tap("PanelGrua");
  ASSERT_TRUE(crane().onCraneCom_Bool);
  auto* fl = button("FL").object().getComponent<RectTransform>();
  auto* fr = button("FR").object().getComponent<RectTransform>();
  ASSERT_TRUE(fl && fr);
  fr->anchor = fl->anchor;
  fr->pivot = fl->pivot;
  fr->anchoredPosition = fl->anchoredPosition;
  fr->size = fl->size;
  holdKey("Alpha1");
  EXPECT_TRUE(corner(0).leftOut) << "covered";
  EXPECT_TRUE(corner(1).leftOut) << "a key taps only its own button";
  holdKey("Alpha2");
  EXPECT_FALSE(corner(1).leftOut) << "the button on top still answers its own key";
}

}  // namespace
}  // namespace halvaro::test
