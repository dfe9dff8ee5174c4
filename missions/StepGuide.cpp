/*
 * Works out the current job step afresh every frame from the machines' state and shows its line.
 * No progress is remembered, so undoing something, such as picking the load up again, moves the
 * guide back.
 */
#include "missions/StepGuide.h"

#include <cmath>
#include <string_view>

#include "engine/physics/Physics.h"
#include "engine/scene/ClassInfo.h"
#include "hoist/Cargo.h"
#include "outriggers/ZKTCompactSupport.h"
#include "scene/MachineComponents.h"
#include "scene/MenuSceneSym.h"
#include "vehicles/ZKTTrailer.h"

namespace halvaro {

namespace {
// What to do, then (after the arrow) the controls that do it; in the order of the job.
constexpr std::string_view kLines[] = {  // literals: each ends in a NUL
    "Choose the crane carrier\n\u25B6 Crane (top left)",
    "Drive beside the crate and stop\n\u25B6 Drive, then Crane",
    "Set all four outriggers\n\u25B6 corners, beams, pads, jacks",
    "Tilt the cabin, release the hook\n\u25B6 Cab up, Hook",
    "Lower the hook onto the crate\n\u25B6 Hoist, then Connect",
    "Lift it onto the trailer bed\n\u25B6 Boom, Slew, Tele, Hoist, Connect",
    "Boom home, then stow the hook\n\u25B6 Boom, Slew, Tele, Hook",
    "Switch the crane off\n\u25B6 Crane",
    "Take the truck\n\u25B6 Truck (top left)",
    "Back under the trailer, couple\n\u25B6 Drive, Couple",
    "Tow the trailer into the goal\n\u25B6 Drive",
    "Delivered!",
};
}  // namespace

// The index is not checked: s must lie within 0..11, the range currentStep returns.
const char* StepGuide::line(int s) { return kLines[s].data(); }

// Tests the latest stages first, so an early condition that no longer holds, such as the
// outriggers being set, cannot pull a later stage back. The returned numbers index kLines and must
// move with it.
int StepGuide::currentStep() const {
  if (PanelWin->activeInHierarchy()) return 11;
  bool carrier = menu->canvasCompact->enabled(), truck = menu->canvasTruck->enabled();
  // The flag reads inverted: connectedS_Bool is false while the load hangs on the hook.
  bool attached = !load->connectedS_Bool;
  bool onBed = load->connectedS_Bool && load->OnTrailer;
  // A released hook is known by the PhysicsBody its object carries.
  bool released = hook->object().getComponent<PhysicsBody>() != nullptr;
  if (onBed) {
    // Inverted as well: connected_Bool true means the trailer still has to be coupled.
    if (truck) return trailer->connected_Bool ? 9 : 10;
    if (released) return 6;
    return crane->onCraneCom_Bool ? 7 : 8;
  }
  // A load over the bed but still on the hook stays at this step, whose line ends with Connect,
  // until it is let go.
  if (attached) return 5;
  if (released) return 4;
  if (!carrier) return 0;
  if (!crane->onCraneCom_Bool) return 1;
  // Set: every pad under its jack and every jack down to its end (within 5 cm).
  bool set = true;
  // For a maxJack of -1.20, a jack at -1.16 counts as down and one at -1.10 does not.
  for (const ZKTCompactSupport::Corner& c : support->corners())
    set = set && c.pad->parent() == c.underJack.get() && std::abs(c.jack->localPosition().y - c.maxJack) < 0.05f;
  return set ? 3 : 2;
}

void StepGuide::onUpdate(float) {
  step = currentStep();
  guideText->text = kLines[step];
}

void StepGuide::describe(ClassInfo<StepGuide>& c) {
  c.field("menu", &StepGuide::menu);
  c.field("crane", &StepGuide::crane);
  c.field("support", &StepGuide::support);
  c.field("hook", &StepGuide::hook);
  c.field("load", &StepGuide::load);
  c.field("trailer", &StepGuide::trailer);
  c.field("PanelWin", &StepGuide::PanelWin);
  c.field("guideText", &StepGuide::guideText);
  c.field("step", &StepGuide::step);
}

}  // namespace halvaro
