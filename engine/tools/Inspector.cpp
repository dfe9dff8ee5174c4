/*
 * Looks up values in a running scene by a text expression and hashes the scene's state.
 * evaluateExpression() finds a starting object or component, then walks the dotted segments,
 * following reference fields from one to the next until the last segment yields a value to format.
 * Both it and sceneHash() read component fields through their class information, so a field
 * registered there is printable and hashed alike.
 */
#include "engine/tools/Inspector.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

namespace {

// An empty string gives no parts, and a separator at the end adds none: "a." gives just "a", while
// "a..b" keeps the empty middle part.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, sep)) out.push_back(part);
  return out;
}

std::string number(double d) {
  char buf[32];
  // Values closer to zero than 1e-9 print as plain 0, which hides rounding noise and the sign of a
  // negative zero.
  std::snprintf(buf, sizeof buf, "%.6g", std::abs(d) < 1e-9 ? 0.0 : d);
  return buf;
}

std::string format(const Json& j, const std::string& typeName) {
  if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
  // Integers are taken before the general number case, which would print 12345678 as 1.23457e+07.
  if (j.is_number_integer()) return std::to_string(j.get<long long>());
  if (j.is_number()) return number(j.get<double>());
  if (j.is_string()) return j.get<std::string>();
  if (j.is_null()) return "null";
  if (j.is_array() && typeName.rfind("colour", 0) == 0 && j.size() == 4)
    return "RGBA(" + format(j[0], "") + ", " + format(j[1], "") + ", " + format(j[2], "") + ", " +
           format(j[3], "") + ")";
  // An empty array is left to dump() and prints as [], not as an empty pair of brackets.
  if (j.is_array() && !j.empty() && std::all_of(j.begin(), j.end(), [](auto& x) { return x.is_number(); })) {
    std::string s = "(";
    for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + format(j[i], "");
    return s + ")";
  }
  return j.dump();
}

// Returns false, with the value untouched, for a name that is not the object's own, so the caller
// can go on to look for a component.
bool objectValue(const Object& o, const std::string& full, std::string* value) {
  // "position.z": one coordinate of a vector value.
  std::string name = full;
  int axis = -1;
  // Holds only when a single character follows the last dot. In "position.z" the dot is at 8 and
  // the length is 10; z is then found at index 2 of "xyz".
  if (size_t dot = full.rfind('.'); dot != std::string::npos && dot + 2 == full.size()) {
    axis = std::string("xyz").find(full.back());
    if (axis < 0 || axis > 2) return false;
    name = full.substr(0, dot);
    Vec3 v;
    if (name == "position") v = o.position();
    else if (name == "localPosition") v = o.localPosition();
    else if (name == "rotation") v = eulerFromQuat(o.rotation());
    else if (name == "localRotation") v = o.localEulerAngles();
    else return false;
    *value = number(v[axis]);
    return true;
  }
  if (name == "active") *value = o.activeInHierarchy() ? "true" : "false";
  else if (name == "activeSelf") *value = o.activeSelf() ? "true" : "false";
  else if (name == "position") *value = toString(o.position());
  else if (name == "localPosition") *value = toString(o.localPosition());
  else if (name == "rotation") *value = toString(eulerFromQuat(o.rotation()));
  else if (name == "localRotation") *value = toString(o.localEulerAngles());
  else if (name == "scale") *value = toString(o.localScale());
  else if (name == "name") *value = o.name();
  else if (name == "tag") *value = o.tag();
  else if (name == "layer") *value = std::to_string(o.layer());
  else if (name == "path") *value = o.path();
  else if (name == "childCount") *value = std::to_string(o.children().size());
  else return false;
  return true;
}

// Takes the first match in component order and passes over components waiting to be destroyed. An
// unknown type gives null, just like a missing component.
Component* componentOn(const Object& o, const std::string& type, const ComponentRegistry& registry) {
  const ClassInfoBase* info = registry.find(type);
  if (!info) return nullptr;
  for (auto& c : o.components())
    if (info->matches(*c) && !c->destroyPending()) return c.get();
  return nullptr;
}

}  // namespace

bool evaluateExpression(Scene& scene, const std::string& expression, std::string* value, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = "\"" + expression + "\": " + why;
    return false;
  };
  const ComponentRegistry& registry = scene.registry();
  Object* object = nullptr;
  Component* component = nullptr;
  std::vector<std::string> rest;

  // The first colon ends an object path. Without one, the first segment is a component type, and
  // the first object in scene order that has it is the start.
  if (size_t colon = expression.find(':'); colon != std::string::npos) {
    std::string path = expression.substr(0, colon);
    object = scene.find(path);
    if (!object) return fail("no object at path \"" + path + "\"");
    rest = split(expression.substr(colon + 1), '.');
  } else {
    rest = split(expression, '.');
    if (rest.empty()) return fail("empty expression");
    const ClassInfoBase* info = registry.find(rest[0]);
    if (!info) return fail("no component type \"" + rest[0] + "\"");
    for (Object* o : scene.allObjects())
      if ((component = componentOn(*o, rest[0], registry))) break;
    if (!component) return fail("no " + rest[0] + " in the scene");
    rest.erase(rest.begin());
  }

  // While component is null the walk stands at an object, otherwise at that component. A failure
  // writes only the error, and a success only the value.
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& seg = rest[i];
    bool last = i + 1 == rest.size();
    if (!component) {  // at an object: its own values, or one of its components
      if (last && objectValue(*object, seg, value)) return true;
      // The split took "position.z" apart, so the last two segments are joined again and tried as
      // one coordinate.
      if (i + 2 == rest.size() && objectValue(*object, seg + "." + rest[i + 1], value)) return true;
      component = componentOn(*object, seg, registry);
      if (!component) return fail("object \"" + object->path() + "\" has no value or component \"" + seg + "\"");
      continue;
    }
    // Answered before the fields are searched, so a field with this name would not be reached.
    if (seg == "enabled" && last) return *value = component->enabled() ? "true" : "false", true;
    if (seg == "activeAndEnabled" && last)
      return *value = component->isActiveAndEnabled() ? "true" : "false", true;
    const FieldInfo* f = component->classInfo().field(seg);
    if (!f) return fail(component->typeName() + " has no field \"" + seg + "\"");
    if (last) {
      *value = format(f->write(*component), f->typeName);
      return true;
    }
    if (!f->follow) return fail("field \"" + seg + "\" is a value, not a reference");
    FieldTarget t = f->follow(*component);
    if (!t.object) return fail("field \"" + seg + "\" refers to nothing");
    // A reference to a bare object leaves component null, and the next segment is then read from
    // the object.
    object = t.object;
    component = t.component;
  }
  // Reached when the path ends on an object or component with no value named: "Level/Truck:" tells
  // whether the object is active, and a component type after the colon tells whether that
  // component is enabled.
  if (component) return *value = component->enabled() ? "true" : "false", true;
  return *value = object->activeInHierarchy() ? "true" : "false", true;
}

// Equal hashes need the same objects and components in the same order. Transforms are mixed in as
// raw bytes, so the smallest difference in a float shows, even one that printing would round away.
uint64_t sceneHash(const Scene& scene) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  // The terminating zero is included to keep strings apart: "ab" then "c" would otherwise hash
  // like "a" then "bc".
  auto mixString = [&](const std::string& s) { mix(s.data(), s.size() + 1); };
  for (Object* o : scene.allObjects()) {
    mixString(o->path());
    bool active = o->activeSelf();
    mix(&active, 1);
    mix(&o->localPosition(), sizeof(Vec3));
    mix(&o->localRotation(), sizeof(Quat));
    mix(&o->localScale(), sizeof(Vec3));
    for (auto& c : o->components()) {
      mixString(c->typeName());
      bool enabled = c->enabled();
      mix(&enabled, 1);
      for (auto& f : c->classInfo().fields()) mixString(f.write(*c).dump());
    }
  }
  return h;
}

}  // namespace halvaro
