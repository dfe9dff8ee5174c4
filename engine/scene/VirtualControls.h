// The named virtual axes and buttons of a scene (the touch controls). The scene
// defines them with TouchStick, TouchAxis and TouchButton components; a name the
// scene does not define reads neutral and is warned about once.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"

namespace halvaro {

class Input;
class ControlBindings;
class TouchControl;
struct AxisBinding;
struct ButtonBinding;

enum class AxisOrientation { Horizontal, Vertical };

class VirtualControls {
 public:
  static constexpr float kDeadZone = 0.2f;  // deflection past which a direction counts as pressed

  VirtualControls() = default;
  VirtualControls(const VirtualControls&) = delete;  // its lists point into its own maps
  VirtualControls& operator=(const VirtualControls&) = delete;

  // --- Reading, once a frame, by control name (compared exactly) ---
  float axis(std::string_view name);
  bool axisUp(std::string_view name) { return direction(name, AxisOrientation::Vertical, +1); }
  bool axisDown(std::string_view name) { return direction(name, AxisOrientation::Vertical, -1); }
  bool axisRight(std::string_view name) { return direction(name, AxisOrientation::Horizontal, +1); }
  bool axisLeft(std::string_view name) { return direction(name, AxisOrientation::Horizontal, -1); }
  bool buttonHeld(std::string_view name);
  bool buttonDown(std::string_view name);  // pressed this frame
  bool buttonUp(std::string_view name);    // released this frame

  // Shows or hides every on-screen control of that name. A hidden control cannot be
  // touched and its keyboard and gamepad bindings rest.
  void setVisible(std::string_view name, bool visible);
  bool visible(std::string_view name) const;
  // Counts the changes of what visible() answers (names defined, shown or hidden).
  uint64_t visibilityChanges() const { return visibilityChanges_; }
  // Visible, and at least one of its on-screen controls is shown (active, enabled, on an
  // enabled canvas).
  bool shown(std::string_view name) const;
  bool defines(std::string_view name) const;

  // --- Sources of a frame's values ---
  void setTouchAxis(const std::string& name, float value);  // from the on-screen stick or pad
  void setTouchButton(const std::string& name, bool down);
  void setScriptAxis(const std::string& name, float value);  // from a script: held until changed
  void setScriptButton(const std::string& name, bool down);
  // What scripts hold now: axes with their values (non-zero), buttons down.
  std::map<std::string, float> scriptAxes() const;
  std::set<std::string> scriptButtons() const;

  // --- Used by the engine ---
  void defineAxis(const std::string& name, AxisOrientation orientation, TouchControl* owner);
  void defineButton(const std::string& name, TouchControl* owner);
  // The on-screen buttons with keys of their own (ButtonKeys) pressable this frame, by object
  // path: their keys join the clash check.
  void setShownUiButtons(std::vector<std::string> paths) {
    shownUiButtons_ = std::move(paths);
    uiButtonsChanged_ = true;
  }
  // Combines touch, script, keyboard and gamepad into this frame's values and edges.
  // `sceneChanges`: a count that moves whenever an object's activity, a component's
  // enabled flag or the scene's structure changes; which controls are shown is worked
  // out again only when it moved (kUnknownChanges: every time).
  static constexpr uint64_t kUnknownChanges = UINT64_MAX;
  void capture(const Input& input, const ControlBindings* bindings, uint64_t sceneChanges = kUnknownChanges);
  std::vector<std::string> axisNames() const;
  std::vector<std::string> buttonNames() const;

 private:
  struct Axis {
    AxisOrientation orientation = AxisOrientation::Horizontal;
    float value = 0, touch = 0, script = 0;
    bool scripted = false;
    bool visible = true;
    std::vector<Ref<TouchControl>> owners;
    const AxisBinding* binding = nullptr;  // its keys and gamepad inputs (see lookUp)
  };
  struct Button {
    bool now = false, before = false, touch = false, script = false;
    bool visible = true;
    std::vector<Ref<TouchControl>> owners;
    const ButtonBinding* binding = nullptr;
  };
  // Finds each control's binding again when the bindings or the controls changed.
  void lookUp(const ControlBindings* bindings);
  bool direction(std::string_view name, AxisOrientation o, int sign);
  // Controls shown together must not share a key or gamepad input: logs each clash once.
  void checkClashes(const std::vector<std::string>& live, const ControlBindings& bindings);
  void warnUndefined(std::string_view name);
  static bool anyShown(const std::vector<Ref<TouchControl>>& owners);

  // The last controls found, by where the name's characters lie: a name read every frame
  // from the same string is found again by one comparison of its characters.
  struct Recent {
    const char* at = nullptr;
    const std::string* name = nullptr;  // a key of axes_ or buttons_, whose nodes stay
    void* control = nullptr;
  };
  using RecentFinds = std::array<Recent, 32>;
  template <class Control>
  static Control* find(std::map<std::string, Control, std::less<>>& controls, RecentFinds& recent, std::string_view name);
  Axis* findAxis(std::string_view name) { return find(axes_, recentAxes_, name); }
  Button* findButton(std::string_view name) { return find(buttons_, recentButtons_, name); }

  std::map<std::string, Axis, std::less<>> axes_;
  std::map<std::string, Button, std::less<>> buttons_;
  RecentFinds recentAxes_, recentButtons_;
  // The same controls in the maps' order, walked every frame without the tree's hops;
  // made again after a control is defined (!listed_).
  std::vector<Axis*> axisList_;
  std::vector<Button*> buttonList_;
  bool listed_ = false;
  std::set<std::string, std::less<>> warned_;
  std::vector<std::string> shownUiButtons_;
  std::vector<std::string> lastLive_;  // the names shown in the last capture
  std::vector<bool> shownNow_;         // per axis then button: shown in this capture
  // What shownNow_ and the bindings were worked out at.
  uint64_t shownAt_ = kUnknownChanges, shownVisibility_ = 0;
  bool uiButtonsChanged_ = true;
  const ControlBindings* lookedUpIn_ = nullptr;
  uint64_t lookedUpLoads_ = 0;
  bool defined_ = true;  // a control defined since the last look-up
  std::set<std::string> clashes_;      // reported once each
  uint64_t visibilityChanges_ = 0;
};

}  // namespace halvaro
