/*
 * Changes the sibling camera's field of view in fixed steps. Pinch and wheel both end in zoomStep,
 * which clamps the result and records it in currentZoomLevel. ScopeZoom widens back to that level,
 * so it must hold the resting view and not a scoped one.
 */
#include "cameras/PinchZoom.h"

#include <cassert>

#include "cameras/RigGui.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

Camera& PinchZoom::camera() const {
  Camera* c = object().getComponent<Camera>();
  assert(c && "a pinch zoom sits on a camera");
  return *c;
}

// Gives ScopeZoom a level to return to before any pinch; the value is not clamped until the first
// step.
void PinchZoom::onStart() { currentZoomLevel = camera().fieldOfView; }

void PinchZoom::zoomStep(int direction) {
  Camera& cam = camera();
  // At 39 degrees, a step of +1 with speed 3 gives 42, cut to a maxOut of 40.
  cam.fieldOfView = clampTo(cam.fieldOfView + direction * speed, static_cast<float>(maxIn), static_cast<float>(maxOut));
  currentZoomLevel = cam.fieldOfView;
}

void PinchZoom::onUpdate(float) {
  in_.read(input());
  const auto& t = in_.touches;
  // Both fingers must move in the same frame; a third free touch ends the pinch.
  if (t.size() == 2 && t[0].phase == TouchPhase::Moved && t[1].phase == TouchPhase::Moved) {
    currentDistance = t[0].position - t[1].position;
    // Subtracting each finger's own movement gives last frame's positions, so no history has to be
    // stored between frames.
    previousDistance = (t[0].position - t[0].deltaPosition) - (t[1].position - t[1].deltaPosition);
    touchDelta = glm::length(currentDistance) - glm::length(previousDistance);
    // A touch with no elapsed time counts as still, which avoids dividing by zero.
    auto fingerSpeed = [](const Touch& f) { return f.deltaTime > 0 ? glm::length(f.deltaPosition) / f.deltaTime : 0; };
    speedTouch0 = fingerSpeed(t[0]);
    speedTouch1 = fingerSpeed(t[1]);
    const bool fast = speedTouch0 > minPinchSpeed && speedTouch1 > minPinchSpeed;
    // With minDistance 5, fingers closing from 200 to 190 pixels give -10 + 5 = -5, so the view
    // widens. An unchanged distance gives exactly 5 and falls on this side too.
    if (touchDelta + minDistance <= 5 && fast) zoomStep(+1);
    if (touchDelta + minDistance > 5 && fast) zoomStep(-1);
  }
  if (in_.scrollWheel < 0) zoomStep(+1);
  if (in_.scrollWheel > 0) zoomStep(-1);
}

void PinchZoom::onGui() {
  render::GuiLayer* gui = rigGui(*this);
  // The sliders write straight into the fields; a new limit reaches the camera at the next
  // zoomStep.
  if (!gui || !showGUI) return;
  sliderRow(*gui, 175, "Zoom Speed", &speed, 1, 5);
  sliderRow(*gui, 200, "Camera Minimum Zoom", &maxOut, 40, 60);
  sliderRow(*gui, 225, "Camera Maximum Zoom", &maxIn, 15, 30);
}

void PinchZoom::describe(ClassInfo<PinchZoom>& c) {
  c.field("minPinchSpeed", &PinchZoom::minPinchSpeed);
  c.field("minDistance", &PinchZoom::minDistance);
  c.field("touchDelta", &PinchZoom::touchDelta);
  c.field("previousDistance", &PinchZoom::previousDistance);
  c.field("currentDistance", &PinchZoom::currentDistance);
  c.field("speedTouch0", &PinchZoom::speedTouch0);
  c.field("speedTouch1", &PinchZoom::speedTouch1);
  c.field("speed", &PinchZoom::speed);
  c.field("maxOut", &PinchZoom::maxOut);
  c.field("maxIn", &PinchZoom::maxIn);
  c.field("showGUI", &PinchZoom::showGUI);
  c.field("currentZoomLevel", &PinchZoom::currentZoomLevel);
}

}  // namespace halvaro
