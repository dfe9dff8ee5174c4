#include "engine/render/UiInputRouter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/TouchControls.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"

namespace halvaro {

const UiItem* UiInputRouter::itemOf(const Object* o) const {
  for (const UiItem& i : layout_)
    if (i.object == o) return &i;
  return nullptr;
}

bool UiInputRouter::held(const Button* button) const {
  for (const auto& [id, f] : fingers_)
    if (f.onButton && f.target.get() == &button->object())
      if (const UiItem* item = itemOf(f.target.get()); item && item->contains(f.at)) return true;
  return false;
}

bool UiInputRouter::Aimed::holds(uint64_t layoutNow, Vec2 screenNow, const std::vector<const Object*>& asked) const {
  if (layoutNow != layout || screenNow != screen || asked != buttons) return false;
  for (const auto& [button, value] : interactable)
    if (button->interactable != value) return false;
  return true;
}

void UiInputRouter::aim(Scene& scene, Vec2 screen, const std::vector<const Object*>& buttons,
                        std::vector<ButtonAim>* aims) const {
  const std::vector<UiItem>& items = layoutNow(scene, screen);
  if (!aimed_.holds(layouts_.changes(), screen, buttons)) {
    aimed_.layout = layouts_.changes();
    aimed_.screen = screen;
    aimed_.buttons = buttons;
    aimed_.interactable.clear();
    for (const UiItem& i : items)
      if (i.button) aimed_.interactable.push_back({i.button, i.button->interactable});
    aimed_.aims.resize(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      ButtonAim& a = aimed_.aims[i];
      a.whyNot.clear();
      a.pressable = aimIn(items, screen, *buttons[i], &a.at, &a.whyNot);
    }
  }
  *aims = aimed_.aims;
}

bool UiInputRouter::aimIn(const std::vector<UiItem>& items, Vec2 screen, const Object& button, Vec2* at,
                          std::string* whyNot) {
  auto own = std::find_if(items.begin(), items.end(), [&](const UiItem& i) { return i.object == &button; });
  if (own == items.end() || (!own->button && !own->control)) return *whyNot = "is not shown", false;
  if (own->button && !own->button->interactable) return *whyNot = "is greyed out (not interactable)", false;
  const glm::vec2 c = own->rect.center();
  if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return *whyNot = "is off the screen", false;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->catchesPress || !it->contains(c)) continue;
    if (it->object == own->object || (own->button && it->pressButton == own->button)) break;
    return *whyNot = "is covered by \"" + it->object->path() + "\"", false;
  }
  // Drawn over its centre by an element that is not part of it: a finger would reach
  // it, but the player cannot see it.
  for (auto it = items.rbegin(); it != items.rend() && &*it != &*own; ++it) {
    if (!(it->image || it->text) || !it->contains(c)) continue;
    if (it->object->isDescendantOf(own->object) || (own->button && it->pressButton == own->button)) continue;
    return *whyNot = "is hidden under \"" + it->object->path() + "\"", false;
  }
  *at = {c.x, screen.y - c.y};
  return true;
}

UiInputRouter::ControlState UiInputRouter::state(const TouchControl* control) const {
  auto it = states_.find(control);
  return it == states_.end() ? ControlState{} : it->second;
}

const std::vector<UiItem>& UiInputRouter::layout() const {
  if (unlaidScene_) layout_ = layoutNow(*std::exchange(unlaidScene_, nullptr), unlaidScreen_);
  return layout_;
}

void UiInputRouter::route(Scene& scene, Input& input, bool guiWantsPointer) {
  const Vec2 screen = input.screenSize();
  // With no finger down and none held, nothing here reads the layout.
  if (input.touches().empty() && fingers_.empty()) {
    unlaidScene_ = &scene;
    unlaidScreen_ = screen;
  } else {
    unlaidScene_ = nullptr;
    layout_ = layoutNow(scene, screen);
  }
  for (const Touch& t : input.touches()) {
    const glm::vec2 p = toTopLeft(t.position, screen);
    if (t.phase == TouchPhase::Began) {
      Finger f;
      f.at = p;
      // The topmost element under the finger that catches presses (the last drawn);
      // labels and decoration let the press through to what lies beneath.
      for (auto it = layout_.rbegin(); it != layout_.rend(); ++it) {
        if (!it->catchesPress || !it->contains(p)) continue;
        f.onControl = it->control != nullptr;
        f.onButton = !f.onControl && it->pressButton != nullptr;
        f.target = Ref<Object>(f.onButton ? &it->pressButton->object() : it->object);
        break;
      }
      if (f.target) fingers_[t.fingerId] = f;
      continue;
    }
    auto it = fingers_.find(t.fingerId);
    if (it == fingers_.end()) continue;
    Finger& f = it->second;
    f.at = p;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // A click: released over the button it was pressed on.
      if (f.onButton && t.phase == TouchPhase::Ended)
        if (const UiItem* item = itemOf(f.target.get()); item && item->button && item->contains(p))
          item->button->press();
      input.takeTouch(t.fingerId);  // its last frame is still the HUD's
      fingers_.erase(it);
    }
  }
  // Fingers whose target went away (hidden, destroyed) let go.
  for (auto it = fingers_.begin(); it != fingers_.end();)
    it = itemOf(it->second.target.get()) ? std::next(it) : fingers_.erase(it);
  applyControls(scene);
  input.pointerTakenByUi = input.pointerTakenByUi || !fingers_.empty() || guiWantsPointer;
  // Each finger on the HUD is marked, and the GUI's (the first down) while over a widget.
  for (const auto& [id, f] : fingers_) input.takeTouch(id);
  if (guiWantsPointer)
    for (const Touch& t : input.touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
        input.takeTouch(t.fingerId);
        break;
      }
}

namespace {
// Each stick axis ignores the first 8% of its travel, so that a thumb pushed straight
// ahead steers nothing; the rest is stretched back to the full -1..1.
float deadZoned(float v) {
  constexpr float kDeadZone = 0.08f;
  const float a = std::abs(v);
  return a <= kDeadZone ? 0.0f : std::copysign((a - kDeadZone) / (1 - kDeadZone), v);
}
}  // namespace

void UiInputRouter::applyControls(Scene& scene) {
  VirtualControls& controls = scene.controls();
  std::map<const TouchControl*, ControlState> next;
  std::set<std::string> axes, buttons;
  for (const auto& [id, f] : fingers_) {
    if (!f.onControl) continue;
    const UiItem* item = itemOf(f.target.get());
    if (!item || !item->control) continue;
    const glm::vec2 l = item->local(f.at);  // from the centre, y up, pixels
    ControlState& s = next[item->control];
    if (auto* stick = dynamic_cast<TouchStick*>(item->control)) {
      const float radius = std::max(0.5f * std::min(item->rect.width, item->rect.height), 1.0f);
      glm::vec2 d = l / radius;
      if (glm::length(d) > 1) d = glm::normalize(d);
      s.deflection = d;
      d = glm::vec2(deadZoned(d.x), deadZoned(d.y));
      s.held = true;
      if (!stick->horizontalAxis.empty() && controls.visible(stick->horizontalAxis)) {
        controls.setTouchAxis(stick->horizontalAxis, d.x);
        axes.insert(stick->horizontalAxis);
      }
      if (!stick->verticalAxis.empty() && controls.visible(stick->verticalAxis)) {
        controls.setTouchAxis(stick->verticalAxis, d.y);
        axes.insert(stick->verticalAxis);
      }
    } else if (auto* pad = dynamic_cast<TouchAxis*>(item->control)) {
      // Two arrows: the half the finger is on.
      const bool horizontal = pad->orientation == AxisOrientation::Horizontal;
      const float v = (horizontal ? l.x : l.y) >= 0 ? 1.0f : -1.0f;
      s.deflection = horizontal ? glm::vec2(v, 0) : glm::vec2(0, v);
      s.held = true;
      controls.setTouchAxis(pad->axisName, v);
      axes.insert(pad->axisName);
    } else if (auto* button = dynamic_cast<TouchButton*>(item->control)) {
      // Held while the finger stays on it (with a little slack at the edge).
      const bool inside = std::abs(l.x) <= item->rect.width * 0.6f && std::abs(l.y) <= item->rect.height * 0.6f;
      s.held = s.held || inside;
      if (inside) {
        controls.setTouchButton(button->buttonName, true);
        buttons.insert(button->buttonName);
      }
    }
  }
  // Names touched last frame and not now go back to rest.
  for (const std::string& n : axesSet_)
    if (!axes.count(n)) controls.setTouchAxis(n, 0);
  for (const std::string& n : buttonsSet_)
    if (!buttons.count(n)) controls.setTouchButton(n, false);
  axesSet_ = std::move(axes);
  buttonsSet_ = std::move(buttons);
  states_ = std::move(next);
}

}  // namespace halvaro

