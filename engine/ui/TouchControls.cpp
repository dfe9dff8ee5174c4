/*
 * Connects on-screen controls to the scene's virtual axes and buttons. Each control's define
 * registers the control itself under the names from its fields, and shownOnScreen tells whether it
 * is on screen at the moment.
 */
#include "engine/ui/TouchControls.h"

#include "engine/scene/ClassInfo.h"
#include "engine/ui/Canvas.h"

namespace halvaro {

// Both tests are needed: an enabled control can still sit on a canvas that is switched off.
bool CanvasTouchControl::shownOnScreen() const { return isActiveAndEnabled() && onEnabledCanvas(object()); }

void TouchStick::define(VirtualControls& controls) {
  // An empty name leaves that axis undefined, so a stick may drive one axis alone.
  if (!horizontalAxis.empty()) controls.defineAxis(horizontalAxis, AxisOrientation::Horizontal, this);
  if (!verticalAxis.empty()) controls.defineAxis(verticalAxis, AxisOrientation::Vertical, this);
}

void TouchStick::describe(ClassInfo<TouchStick>& c) {
  c.field("horizontalAxis", &TouchStick::horizontalAxis);
  c.field("verticalAxis", &TouchStick::verticalAxis);
  c.field("label", &TouchStick::label);
}

void TouchAxis::define(VirtualControls& controls) { controls.defineAxis(axisName, orientation, this); }

void TouchAxis::describe(ClassInfo<TouchAxis>& c) {
  c.field("axisName", &TouchAxis::axisName);
  c.field("orientation", &TouchAxis::orientation,
          {{"horizontal", AxisOrientation::Horizontal}, {"vertical", AxisOrientation::Vertical}});
  c.field("label", &TouchAxis::label);
}

void TouchButton::define(VirtualControls& controls) { controls.defineButton(buttonName, this); }

void TouchButton::describe(ClassInfo<TouchButton>& c) {
  c.field("buttonName", &TouchButton::buttonName);
  c.field("label", &TouchButton::label);
}

}  // namespace halvaro
