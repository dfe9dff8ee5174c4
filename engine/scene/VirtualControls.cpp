/*
 * Keeps a scene's named axes and buttons and works out their values for each frame. Touch controls
 * register names through the define methods; touch code and scripts then leave values in separate
 * slots, and capture() blends these with the bound keys and gamepad into the states the readers
 * return. A new source value is therefore not seen by the readers until the next capture(). The
 * shown names, the bindings and the walking lists are kept between frames, and change counters and
 * flags tell when each has to be made again.
 */
#include "engine/scene/VirtualControls.h"

#include <algorithm>

#include "engine/input/ControlBindings.h"
#include "engine/input/Input.h"
#include "engine/scene/TouchControl.h"
#include "engine/base/Log.h"

namespace halvaro {

void VirtualControls::warnUndefined(std::string_view name) {
  if (warned_.insert(std::string(name)).second)
    Log::warning("touch controls: the scene defines no control named \"" + std::string(name) + "\"");
}

// Tries one cache slot, picked by the address of the name's characters, before searching the map.
// A failed search is not cached, so a name defined later is found as soon as it is asked for. The
// cached pointers hold because map nodes do not move on insertion and no control is erased here.
template <class Control>
Control* VirtualControls::find(std::map<std::string, Control, std::less<>>& controls, RecentFinds& recent,
                               std::string_view name) {
  // Dropping three bits spreads neighbouring strings over the slots: addresses 4096 and 4104
  // become 512 and 513, so slots 0 and 1. Names that land in the same slot simply replace each
  // other.
  Recent& r = recent[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % recent.size()];
  // The address alone proves nothing, as a buffer may by now hold another name, so the characters
  // are compared too.
  if (r.at == name.data() && r.name && *r.name == name) return static_cast<Control*>(r.control);
  auto it = controls.find(name);
  if (it == controls.end()) return nullptr;
  r = Recent{name.data(), &it->first, &it->second};
  return &it->second;
}

float VirtualControls::axis(std::string_view name) {
  const Axis* a = findAxis(name);
  if (!a) return warnUndefined(name), 0.0f;
  return a->value;
}

bool VirtualControls::direction(std::string_view name, AxisOrientation o, int sign) {
  const Axis* a = findAxis(name);
  if (!a) return warnUndefined(name), false;
  if (a->orientation != o) return false;
  // Both comparisons are strict: a deflection of 0.2 is still neutral, while 0.21 and -0.21 count
  // as pressed in their directions.
  return sign > 0 ? a->value > kDeadZone : a->value < -kDeadZone;
}

bool VirtualControls::buttonHeld(std::string_view name) {
  const Button* b = findButton(name);
  if (!b) return warnUndefined(name), false;
  return b->now;
}

bool VirtualControls::buttonDown(std::string_view name) {
  const Button* b = findButton(name);
  if (!b) return warnUndefined(name), false;
  return b->now && !b->before;
}

bool VirtualControls::buttonUp(std::string_view name) {
  const Button* b = findButton(name);
  if (!b) return warnUndefined(name), false;
  return !b->now && b->before;
}

void VirtualControls::setVisible(std::string_view name, bool visible) {
  bool found = false;
  // An axis and a button may share a name, and both are then switched. The counter moves only on a
  // real change, so a script repeating the call every frame does not make capture() work out the
  // shown names again.
  auto set = [&](bool& flag) {
    if (flag != visible) ++visibilityChanges_;
    flag = visible, found = true;
  };
  if (Axis* a = findAxis(name)) set(a->visible);
  if (Button* b = findButton(name)) set(b->visible);
  if (!found) warnUndefined(name);
}

bool VirtualControls::visible(std::string_view name) const {
  // If an axis and a button share the name, the axis answers.
  if (auto it = axes_.find(name); it != axes_.end()) return it->second.visible;
  if (auto it = buttons_.find(name); it != buttons_.end()) return it->second.visible;
  return false;
}

// False for an empty list: a control defined without an owner is never shown, so its touch value
// and bindings have no effect and only a script can drive it.
bool VirtualControls::anyShown(const std::vector<Ref<TouchControl>>& owners) {
  return std::any_of(owners.begin(), owners.end(), [](auto& r) { return r && r->shownOnScreen(); });
}

bool VirtualControls::shown(std::string_view name) const {
  if (auto it = axes_.find(name); it != axes_.end()) return it->second.visible && anyShown(it->second.owners);
  if (auto it = buttons_.find(name); it != buttons_.end()) return it->second.visible && anyShown(it->second.owners);
  return false;
}

bool VirtualControls::defines(std::string_view name) const {
  return axes_.count(name) > 0 || buttons_.count(name) > 0;
}

// This and the other setters ignore an unknown name without a warning. The touch value stays until
// it is set again or capture() finds the control hidden.
void VirtualControls::setTouchAxis(const std::string& name, float value) {
  if (auto it = axes_.find(name); it != axes_.end()) it->second.touch = std::clamp(value, -1.0f, 1.0f);
}
void VirtualControls::setTouchButton(const std::string& name, bool down) {
  if (auto it = buttons_.find(name); it != buttons_.end()) it->second.touch = down;
}
void VirtualControls::setScriptAxis(const std::string& name, float value) {
  if (auto it = axes_.find(name); it != axes_.end()) {
    it->second.script = std::clamp(value, -1.0f, 1.0f);
    // Zero hands the axis back to touch, keys and gamepad; another value replaces them in
    // capture().
    it->second.scripted = value != 0;
  }
}
void VirtualControls::setScriptButton(const std::string& name, bool down) {
  if (auto it = buttons_.find(name); it != buttons_.end()) it->second.script = down;
}

std::map<std::string, float> VirtualControls::scriptAxes() const {
  std::map<std::string, float> out;
  for (const auto& [name, a] : axes_)
    if (a.scripted) out[name] = a.script;
  return out;
}

std::set<std::string> VirtualControls::scriptButtons() const {
  std::set<std::string> out;
  for (const auto& [name, b] : buttons_)
    if (b.script) out.insert(name);
  return out;
}

void VirtualControls::defineAxis(const std::string& name, AxisOrientation orientation, TouchControl* owner) {
  // Defining a name again keeps its entry and values and adds the owner, so several on-screen
  // controls can serve one name; the latest orientation wins.
  Axis& a = axes_[name];
  // Also needed for a plain new name: shownNow_ is indexed by map position, and an insertion
  // shifts the entries after it, so it has to be rebuilt together with the lists.
  ++visibilityChanges_;
  defined_ = true;
  listed_ = false;
  a.orientation = orientation;
  if (owner) a.owners.push_back(Ref<TouchControl>(owner));
}

void VirtualControls::defineButton(const std::string& name, TouchControl* owner) {
  Button& b = buttons_[name];
  ++visibilityChanges_;
  defined_ = true;
  listed_ = false;
  if (owner) b.owners.push_back(Ref<TouchControl>(owner));
}

void VirtualControls::checkClashes(const std::vector<std::string>& live, const ControlBindings& bindings) {
  // Every key and gamepad input of the controls shown now, with the first control using it.
  std::map<std::string, std::string> users;
  // The first control using an input stays its user, and later ones are compared with that one. A
  // control that lists the same input twice does not clash with itself.
  auto use = [&](const std::string& input, const std::string& control) {
    auto [it, fresh] = users.emplace(input, control);
    if (fresh || it->second == control) return;
    if (clashes_.insert(it->second + "|" + control + "|" + input).second)
      Log::error("controls \"" + it->second + "\" and \"" + control + "\" are shown together and share " + input +
                 ": give one of them another binding");
  };
  for (const std::string& name : live) {
    // An axis binding is taken first, then a button binding, then an on-screen button's own keys;
    // a name with none of them is passed over.
    if (const AxisBinding* b = bindings.axis(name)) {
      for (Key k : b->positive) use("the key " + keyName(k), name);
      for (Key k : b->negative) use("the key " + keyName(k), name);
      for (GamepadAxis g : b->gamepadAxes) use(std::string("the gamepad axis ") + gamepadAxisName(g), name);
      for (GamepadButton g : b->gamepadPositive) use(std::string("the gamepad button ") + gamepadButtonName(g), name);
      for (GamepadButton g : b->gamepadNegative) use(std::string("the gamepad button ") + gamepadButtonName(g), name);
    } else {
      const ButtonBinding* bb = bindings.button(name);
      if (!bb)
        if (auto it = bindings.uiButtons().find(name); it != bindings.uiButtons().end()) bb = &it->second;
      if (!bb) continue;
      for (Key k : bb->keys) use("the key " + keyName(k), name);
      for (GamepadButton g : bb->gamepadButtons) use(std::string("the gamepad button ") + gamepadButtonName(g), name);
    }
  }
}

void VirtualControls::lookUp(const ControlBindings* bindings) {
  // The load count catches bindings loaded again into the same object, which the pointer alone
  // would not show.
  if (!defined_ && bindings == lookedUpIn_ && (!bindings || bindings->loads() == lookedUpLoads_)) return;
  for (auto& [name, a] : axes_) a.binding = bindings ? bindings->axis(name) : nullptr;
  for (auto& [name, b] : buttons_) b.binding = bindings ? bindings->button(name) : nullptr;
  lookedUpIn_ = bindings;
  lookedUpLoads_ = bindings ? bindings->loads() : 0;
  defined_ = false;
}

void VirtualControls::capture(const Input& input, const ControlBindings* bindings, uint64_t sceneChanges) {
  lookUp(bindings);
  // Which names are shown this frame, axes then buttons, worked out again when anything
  // it depends on may have changed; the list of names is made again only when that changes.
  const bool reshow =
      sceneChanges == kUnknownChanges || sceneChanges != shownAt_ || visibilityChanges_ != shownVisibility_;
  if (reshow) {
    shownNow_.clear();
    for (auto& [name, a] : axes_) shownNow_.push_back(a.visible && anyShown(a.owners));
    for (auto& [name, b] : buttons_) shownNow_.push_back(b.visible && anyShown(b.owners));
    shownAt_ = sceneChanges;
    shownVisibility_ = visibilityChanges_;
  }
  if (reshow || uiButtonsChanged_) {
    uiButtonsChanged_ = false;
    bool same = true;
    size_t n = 0, i = 0;
    // Compares the shown names with lastLive_ one by one, so a frame in which they stay the same
    // builds no list.
    auto note = [&](const std::string& name) {
      if (shownNow_[i++]) same = same && n < lastLive_.size() && lastLive_[n++] == name;
    };
    for (auto& [name, a] : axes_) note(name);
    for (auto& [name, b] : buttons_) note(name);
    for (const std::string& path : shownUiButtons_) same = same && n < lastLive_.size() && lastLive_[n++] == path;
    // The length catches names gone from the end: with Move and Jump before and only Move now, the
    // comparison holds but n is 1, not 2.
    if (!same || n != lastLive_.size()) {
      std::vector<std::string> shownNames;
      size_t k = 0;
      for (auto& [name, a] : axes_)
        if (shownNow_[k++]) shownNames.push_back(name);
      for (auto& [name, b] : buttons_)
        if (shownNow_[k++]) shownNames.push_back(name);
      shownNames.insert(shownNames.end(), shownUiButtons_.begin(), shownUiButtons_.end());
      if (bindings) checkClashes(shownNames, *bindings);  // when what is shown changes
      lastLive_ = std::move(shownNames);
    }
  }
  if (!listed_) {
    axisList_.clear();
    buttonList_.clear();
    for (auto& [name, a] : axes_) axisList_.push_back(&a);
    for (auto& [name, b] : buttons_) buttonList_.push_back(&b);
    listed_ = true;
  }
  // One index runs on from the axes into the buttons, so both loops must keep the order in which
  // shownNow_ was filled.
  size_t shownAt = 0;
  for (Axis* ap : axisList_) {
    Axis& a = *ap;
    float v = a.touch;
    bool live = shownNow_[shownAt++];
    if (!live) v = a.touch = 0;  // a hidden stick springs back
    if (const AxisBinding* b = a.binding; b && live) {
      // Sources add up: opposite keys cancel to 0, and a touch value of 0.5 with a positive key
      // makes 1.5, cut to 1 below.
      for (Key k : b->positive) v += input.key(k) ? 1.0f : 0.0f;
      for (Key k : b->negative) v -= input.key(k) ? 1.0f : 0.0f;
      const GamepadState& pad = input.gamepad();
      if (pad.connected) {
        for (GamepadAxis g : b->gamepadAxes) {
          float p = pad.axes[static_cast<int>(g)];
          if (std::abs(p) > 0.15f) v += b->invertGamepad ? -p : p;  // ignore stick drift
        }
        for (GamepadButton g : b->gamepadPositive) v += pad.buttons[static_cast<int>(g)] ? 1.0f : 0.0f;
        for (GamepadButton g : b->gamepadNegative) v -= pad.buttons[static_cast<int>(g)] ? 1.0f : 0.0f;
      }
    }
    // A script's value replaces the sum, and does so for a hidden axis too.
    if (a.scripted) v = a.script;
    a.value = std::clamp(v, -1.0f, 1.0f);
  }
  for (Button* bp : buttonList_) {
    Button& b = *bp;
    bool live = shownNow_[shownAt++];
    // A button hidden while touched comes up here and so gives buttonUp() its frame, unless a
    // script still holds it.
    if (!live) b.touch = false;
    // Unlike on an axis, a script is one more source here: it can hold the button down but cannot
    // force it up.
    bool down = b.touch || b.script;
    if (const ButtonBinding* bb = b.binding; bb && live) {
      for (Key k : bb->keys) down = down || input.key(k);
      if (input.gamepad().connected)
        for (GamepadButton g : bb->gamepadButtons) down = down || input.gamepad().buttons[static_cast<int>(g)];
    }
    // The old state must be saved before it is overwritten. It also means one capture per frame: a
    // second one with the same input would make both states equal and wipe out the press or
    // release.
    b.before = b.now;
    b.now = down;
  }
}

std::vector<std::string> VirtualControls::axisNames() const {
  std::vector<std::string> out;
  for (auto& [n, a] : axes_) out.push_back(n);
  return out;
}

std::vector<std::string> VirtualControls::buttonNames() const {
  std::vector<std::string> out;
  for (auto& [n, b] : buttons_) out.push_back(n);
  return out;
}

}  // namespace halvaro
