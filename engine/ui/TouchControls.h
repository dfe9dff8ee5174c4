// The on-screen touch controls that define a scene's virtual axes and buttons.
// Each sits on a UI object (with a RectTransform for its place on screen); the
// renderer draws them and turns touches on them into values.
#pragma once

#include <string>

#include "engine/scene/TouchControl.h"

namespace halvaro {

template <class T>
class ClassInfo;

// A touch control drawn on a canvas: on screen while it is active and enabled and its
// canvas is enabled.
class CanvasTouchControl : public TouchControl {
 public:
  bool shownOnScreen() const override;
};

// A thumb stick: two axes at once (for example "HoriManejo" and "VertiManejo").
class TouchStick : public CanvasTouchControl {
 public:
  std::string horizontalAxis;  // may be empty
  std::string verticalAxis;    // may be empty
  std::string label;
  void define(VirtualControls& controls) override;
  static void describe(ClassInfo<TouchStick>& c);
};

// An arrow pad for one axis: two arrows (left/right or up/down).
class TouchAxis : public CanvasTouchControl {
 public:
  std::string axisName;
  AxisOrientation orientation = AxisOrientation::Horizontal;
  std::string label;
  void define(VirtualControls& controls) override;
  static void describe(ClassInfo<TouchAxis>& c);
};

// A push button (for example "freno", "ButtonHook").
class TouchButton : public CanvasTouchControl {
 public:
  std::string buttonName;
  std::string label;
  void define(VirtualControls& controls) override;
  static void describe(ClassInfo<TouchButton>& c);
};

}  // namespace halvaro
