// Turns this frame's touches (the mouse is one) into UI actions: a press and release
// on a shown, interactable Button calls its bindings once; fingers on the on-screen
// sticks, arrow pads and buttons set the virtual controls, several at once. Whatever a
// finger began on stays its target until it lifts. Touches that began on the HUD, or
// over a GUI widget, mark the input as taken so that the camera rigs leave them be.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/UiLayoutCache.h"
#include "engine/scene/ButtonAim.h"
#include "engine/scene/Ref.h"

namespace halvaro {

class Button;
class Engine;
class Input;
class Scene;
class TouchControl;

class UiInputRouter {
 public:
  // What a control shows: the stick's deflection (-1..1, y up) and whether it is held.
  struct ControlState {
    glm::vec2 deflection{0, 0};
    bool held = false;
  };

  // Runs in the engine's UI phase, after the input capture. `guiWantsPointer`: the GUI
  // had the pointer over a widget in the last frame.
  void route(Scene& scene, Input& input, bool guiWantsPointer);
  ControlState state(const TouchControl* control) const;
  // A finger pressed this button and is still on it: drawn pressed.
  bool held(const Button* button) const;
  // The layout of the last routing; laid out when asked if that frame had no finger on
  // the screen (routing then needs none).
  const std::vector<UiItem>& layout() const;
  // The layout as it stands now (what is drawn), kept while nothing it depends on changes.
  const std::vector<UiItem>& layoutNow(Scene& scene, Vec2 screen) const { return layouts_.layout(scene, screen); }
  // Where a finger must go to press each of `buttons` now: the centre of its rectangle,
  // when it is shown, on screen, interactable and nothing that catches presses lies over
  // it; otherwise the reason. One layout serves them all.
  void aim(Scene& scene, Vec2 screen, const std::vector<const Object*>& buttons, std::vector<ButtonAim>* aims) const;

 private:
  struct Finger {
    Ref<Object> target;   // what the finger began on
    bool onControl = false;
    bool onButton = false;
    glm::vec2 at{0, 0};   // pixels from the top-left
  };
  const UiItem* itemOf(const Object* o) const;
  static bool aimIn(const std::vector<UiItem>& items, Vec2 screen, const Object& button, Vec2* at, std::string* whyNot);
  void applyControls(Scene& scene);

  mutable UiLayoutCache layouts_;
  // The last aim's answers, kept while the layout, the buttons asked about and every
  // laid-out button's interactable flag stay as they were.
  struct Aimed {
    uint64_t layout = UINT64_MAX;
    Vec2 screen{-1, -1};
    std::vector<const Object*> buttons;
    std::vector<std::pair<const Button*, bool>> interactable;
    std::vector<ButtonAim> aims;
    bool holds(uint64_t layout, Vec2 screen, const std::vector<const Object*>& buttons) const;
  };
  mutable Aimed aimed_;
  mutable std::vector<UiItem> layout_;
  // Set when the last routing skipped the layout: what layout() lays out on demand.
  mutable Scene* unlaidScene_ = nullptr;
  Vec2 unlaidScreen_{0, 0};
  std::map<int, Finger> fingers_;  // by finger id
  std::map<const TouchControl*, ControlState> states_;
  std::set<std::string> axesSet_, buttonsSet_;  // names given a touch value last frame
};

}  // namespace halvaro
