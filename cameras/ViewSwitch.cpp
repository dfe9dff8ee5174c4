/*
 * Remembers one view per machine and, each frame, applies the one remembered for the machine that
 * machineCamera follows. A button press goes through NextView first, so the new choice shows in
 * the same frame. onUpdate then falls back to Machine where a choice is no longer possible, and
 * show passes on the target, activates the matching object and moves the MainCamera tag. The
 * linked components must be set before the first update; a camera that is null is skipped when
 * tagging.
 */
#include "cameras/ViewSwitch.h"

#include <string_view>

#include "cameras/CameraZKT.h"
#include "cameras/ChaseView.h"
#include "cameras/OperatorView.h"
#include "cameras/OrbitView.h"
#include "crane/ZKTCompactCrane.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

bool ViewSwitch::available(int v, const Object* target) const {
  if (v == Operator) return target && target == &crane->object() && crane->onCraneCom_Bool;
  return v == Machine || target;
}

int* ViewSwitch::chosenFor(const Object* target) {
  if (!target) return nullptr;
  return target == &crane->object() ? &carrierView : &truckView;
}

void ViewSwitch::NextView() {
  Object* target = machineCamera->targetCam.get();
  int* chosen = chosenFor(target);
  if (!chosen) return;  // no machine yet: the scene's camera stays
  int next = *chosen;
  // Ends because Machine is available for any target. From Orbit on the truck, 3 (Operator) is
  // refused, since the target is not the crane's object, and the next step wraps to 0 (Machine).
  do next = (next + 1) % ViewCount;
  while (!available(next, target));
  *chosen = next;
}

void ViewSwitch::onUpdate(float) {
  if (scene().controls().buttonDown(viewButton)) NextView();
  Object* target = machineCamera->targetCam.get();
  int v = Machine;
  if (int* chosen = chosenFor(target)) {
    // The fallback is stored: powering the crane again does not bring the operator's view back.
    if (!available(*chosen, target)) *chosen = Machine;  // the crane was switched off
    v = *chosen;
  }
  show(v, target);
}

void ViewSwitch::show(int v, Object* target) {
  if (v != view) {
    if (v == Chase) chase->snap();
    if (v == Orbit) {
      // Set here, ahead of the general assignment below, so that snap() runs with the new target
      // in place.
      orbit->target = Ref<Object>(target);
      orbit->snap();
    }
  }
  view = v;
  // Every frame: what already holds is left as it is.
  if (!target || chase->target.get() != target) chase->target = Ref<Object>(target);
  if (!target || orbit->target.get() != target) orbit->target = Ref<Object>(target);
  chase->object().setActive(v == Chase);
  orbit->object().setActive(v == Orbit);
  operatorView->object().setActive(v == Operator);
  // Kept in the order of enum View, because the index is compared with v below.
  Camera* cameras[ViewCount] = {machineView.get(), chase->object().getComponent<Camera>(),
                                orbit->cameraObj->getComponent<Camera>(), operatorView->object().getComponent<Camera>()};
  for (int i = 0; i < ViewCount; ++i) {
    const std::string_view tag = i == v ? "MainCamera" : "Untagged";
    if (cameras[i] && cameras[i]->object().tag() != tag) cameras[i]->object().setTag(std::string(tag));
  }
}

void ViewSwitch::describe(ClassInfo<ViewSwitch>& c) {
  c.field("machineCamera", &ViewSwitch::machineCamera);
  c.field("machineView", &ViewSwitch::machineView);
  c.field("chase", &ViewSwitch::chase);
  c.field("orbit", &ViewSwitch::orbit);
  c.field("operatorView", &ViewSwitch::operatorView);
  c.field("crane", &ViewSwitch::crane);
  c.field("viewButton", &ViewSwitch::viewButton);
  c.field("carrierView", &ViewSwitch::carrierView);
  c.field("truckView", &ViewSwitch::truckView);
  c.field("view", &ViewSwitch::view);
  c.operation("NextView", &ViewSwitch::NextView);
}

}  // namespace halvaro
