/*
 * Turns the raw device state into one frame's keys, pointer movement and touches by comparing it
 * with the state kept from the capture before. The raw state has to be filled in before capture()
 * runs, and the queries then read the result until the next one. Marks set by takeTouch last just
 * as long, because capture() builds the touch list anew.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>

namespace halvaro {

namespace {
// Indexed by the enum value in both directions, so the order must match GamepadAxis.
constexpr const char* kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
constexpr const char* kButtonNames[] = {"A", "B", "X", "Y", "LeftBumper", "RightBumper", "Back", "Start",
                                        "Guide", "LeftThumb", "RightThumb", "DpadUp", "DpadRight",
                                        "DpadDown", "DpadLeft"};
// The same order as axisScales_ and the raw values in axis(), which share this index.
constexpr const char* kPointerAxes[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel"};

int pointerAxisIndex(std::string_view name) {
  for (int i = 0; i < 3; ++i)
    if (name == kPointerAxes[i]) return i;
  return -1;
}
}  // namespace

bool isPointerAxis(std::string_view name) { return pointerAxisIndex(name) >= 0; }

bool gamepadAxisFromName(std::string_view name, GamepadAxis* out) {
  for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i)
    if (name == kAxisNames[i]) return *out = static_cast<GamepadAxis>(i), true;
  return false;
}

bool gamepadButtonFromName(std::string_view name, GamepadButton* out) {
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
    if (name == kButtonNames[i]) return *out = static_cast<GamepadButton>(i), true;
  return false;
}

const char* gamepadAxisName(GamepadAxis axis) { return kAxisNames[static_cast<int>(axis)]; }
const char* gamepadButtonName(GamepadButton button) { return kButtonNames[static_cast<int>(button)]; }

void Input::capture(float realDt) {
  // Must come before now_ is overwritten: keyDown and keyUp compare the two, and equal arrays
  // would show no edges.
  before_ = now_;
  now_ = raw_.keys;
  // The first capture has nothing to compare with, so it reports no movement instead of a jump
  // from (0, 0).
  pointerDelta_ = havePointer_ ? raw_.pointer - lastPointer_ : Vec2(0, 0);
  lastPointer_ = raw_.pointer;
  havePointer_ = true;
  scroll_ = raw_.scroll;
  // Cleared once taken, or the same wheel steps would count again next frame.
  raw_.scroll = 0;
  pointerTakenByUi = false;

  std::vector<Touch> next;
  for (const auto& f : raw_.fingers) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaTime = realDt;
    auto old = std::find_if(lastFingers_.begin(), lastFingers_.end(), [&](auto& o) { return o.id == f.id; });
    if (old == lastFingers_.end()) {
      t.phase = TouchPhase::Began;
    } else {
      // A finger at (10, 10) last frame and (14, 10) now gives (4, 0) and Moved; if it then rests
      // there, Stationary.
      t.deltaPosition = f.position - old->position;
      t.phase = t.deltaPosition == Vec2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    next.push_back(t);
  }
  for (const auto& o : lastFingers_) {  // lifted since the last frame: reported once as ended
    bool still = std::any_of(raw_.fingers.begin(), raw_.fingers.end(), [&](auto& f) { return f.id == o.id; });
    if (!still) next.push_back(Touch{o.id, o.position, {0, 0}, realDt, TouchPhase::Ended});
  }
  touches_ = std::move(next);
  // Ended touches are not in this list, so they are not reported twice, and an id that returns
  // later starts as Began.
  lastFingers_ = raw_.fingers;
}

void Input::setPrevious(const Previous& p) {
  // Goes into now_, not before_, because the next capture moves now_ into before_.
  now_ = p.keys;
  lastPointer_ = p.pointer;
  havePointer_ = p.havePointer;
  lastFingers_ = p.fingers;
}

float Input::axis(std::string_view name) const {
  const float raw[3] = {pointerDelta_.x, pointerDelta_.y, scroll_};
  const int i = pointerAxisIndex(name);
  // With a scale of 0.1, 20 pixels to the right read as 2.
  return i < 0 ? 0 : raw[i] * axisScales_[i];
}

void Input::setAxisScale(std::string_view name, float scale) {
  const int i = pointerAxisIndex(name);
  assert(i >= 0 && scale > 0 && "the input settings are checked when they are read");
  axisScales_[i] = scale;
}

float Input::axisScale(std::string_view name) const {
  const int i = pointerAxisIndex(name);
  return i < 0 ? 0 : axisScales_[i];
}

void Input::takeTouch(int fingerId) {
  for (Touch& t : touches_)
    if (t.fingerId == fingerId) t.takenByUi = true;
}

}  // namespace halvaro
