/*
 * Turns a JSON table of bindings into maps that are looked up by control name. loadFile reads the
 * text and passes it to loadText, which walks the sections and turns key and gamepad names into
 * codes through readKeys and readPad. Entries are stored as they are parsed, so a refused table
 * keeps what came before the error. A second table replaces entries of the same name and leaves
 * the rest.
 */
#include "engine/input/ControlBindings.h"

#include <nlohmann/json.hpp>

#include "engine/base/InputFile.h"

namespace halvaro {

using Json = nlohmann::json;

namespace {

bool readKeys(const Json& j, std::vector<Key>& out, std::string* err) {
  if (!j.is_array()) return *err = "expected a list of key names", false;
  for (auto& k : j) {
    // The type is tested first because get<std::string>() throws on other JSON types. "None"
    // passes and gives code 0, which Input never reports as held.
    auto key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
    if (!key) return *err = "unknown key " + (k.is_string() ? InputFile::quoted(k.get<std::string>()) : "(not a name)"), false;
    out.push_back(*key);
  }
  return true;
}

// E is GamepadAxis or GamepadButton, chosen by the vector and parser passed in. e starts
// uninitialised and is read only after parse has returned true and filled it.
template <class E>
bool readPad(const Json& j, std::vector<E>& out, bool (*parse)(std::string_view, E*), std::string* err) {
  if (!j.is_array()) return *err = "expected a list of gamepad names", false;
  for (auto& n : j) {
    E e;
    if (!n.is_string() || !parse(n.get<std::string>(), &e))
      return *err = "unknown gamepad name " + (n.is_string() ? InputFile::quoted(n.get<std::string>()) : "(not a name)"), false;
    out.push_back(e);
  }
  return true;
}
}  // namespace

bool ControlBindings::loadFile(const std::string& path, std::string* error) {
  std::string text;
  if (!InputFile::read(path, &text, error, kMaxFileBytes)) return false;
  return loadText(text, path, error);
}

bool ControlBindings::loadText(const std::string& text, const std::string& file, std::string* error) {
  ++loads_;  // even a refused table may have added some entries
  Json root;
  if (!InputFile::parseJson(text, file, &root, error, 8)) return false;
  if (!root.is_object()) return *error = file + ": not a JSON object", false;
  for (auto& [section, entries] : root.items()) {
    // Its values are plain numbers, which the loop below would refuse, as it wants an object for
    // each name.
    if (section == "pointerAxes") {
      if (!readPointerScales(entries, file, error)) return false;
      continue;
    }
    if (section != "axes" && section != "buttons" && section != "uiButtons")
      return *error = file + ": unknown section " + InputFile::quoted(section), false;
    if (!entries.is_object()) return *error = file + ": " + section + ": expected an object", false;
    for (auto& [name, spec] : entries.items()) {
      std::string where = file + ": " + section + " " + InputFile::quoted(name), err;
      if (!spec.is_object()) return *error = where + ": expected an object", false;
      bool ok = true;
      if (section == "axes") {
        // Built fresh and stored only after its fields have all passed, so a faulty entry is not
        // half stored, and a repeated name replaces the old binding whole instead of adding to its
        // keys.
        AxisBinding b;
        for (auto& [field, v] : spec.items()) {
          if (field == "positive") ok = readKeys(v, b.positive, &err);
          else if (field == "negative") ok = readKeys(v, b.negative, &err);
          else if (field == "gamepadAxes") ok = readPad(v, b.gamepadAxes, gamepadAxisFromName, &err);
          else if (field == "gamepadPositive") ok = readPad(v, b.gamepadPositive, gamepadButtonFromName, &err);
          else if (field == "gamepadNegative") ok = readPad(v, b.gamepadNegative, gamepadButtonFromName, &err);
          else if (field == "invertGamepad" && v.is_boolean()) b.invertGamepad = v.get<bool>();
          else if (field == "invertGamepad") ok = false, err = "expected true or false";
          else ok = false, err = "unknown field";
          // Tested after each field, or a later good list would set ok back to true and hide the
          // error.
          if (!ok) return *error = where + ", field " + InputFile::quoted(field) + ": " + err, false;
        }
        axes_[name] = b;
      } else {
        ButtonBinding b;
        for (auto& [field, v] : spec.items()) {
          if (field == "keys") ok = readKeys(v, b.keys, &err);
          else if (field == "gamepad") ok = readPad(v, b.gamepadButtons, gamepadButtonFromName, &err);
          else ok = false, err = "unknown field";
          if (!ok) return *error = where + ", field " + InputFile::quoted(field) + ": " + err, false;
        }
        (section == "buttons" ? buttons_ : uiButtons_)[name] = b;
      }
    }
  }
  return true;
}

bool ControlBindings::readPointerScales(const nlohmann::json& j, const std::string& file, std::string* error) {
  if (!j.is_object()) return *error = file + ": pointerAxes: expected an object of axis scales", false;
  for (auto& [name, v] : j.items()) {
    const std::string where = file + ": pointerAxes, field \"" + name + "\": ";
    if (!isPointerAxis(name))
      return *error = where + "not a pointer axis (\"Mouse X\", \"Mouse Y\", \"Mouse ScrollWheel\")", false;
    // is_number comes first because get<double>() throws on a string. 0 and -1 are refused, 1000
    // still passes.
    if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > 1000)
      return *error = where + "expected a scale above 0 (axis units per pixel or wheel step), not " + v.dump(), false;
    pointerScales_[name] = v.get<float>();
  }
  return true;
}

float ControlBindings::pointerScale(const std::string& name) const {
  auto it = pointerScales_.find(name);
  return it == pointerScales_.end() ? kDefaultPointerScale : it->second;
}

// Points into the map, so adding other names leaves it usable, but a load that names this axis
// again rewrites the binding behind it.
const AxisBinding* ControlBindings::axis(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? nullptr : &it->second;
}

// Searches the "buttons" section alone; entries of "uiButtons" are not found here.
const ButtonBinding* ControlBindings::button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

}  // namespace halvaro
