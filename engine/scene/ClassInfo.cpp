/*
 * Looks up class entries and their declared members by name, checks JSON values for fields, and
 * turns object and component paths into live pointers and back. Bad input is handed back to the
 * caller as false, an error text, or null with *error filled, so the caller can add where it
 * happened. A component path is resolved in two stages: resolveObject finds the object, then
 * resolveComponent picks one of its components by number.
 */
#include "engine/scene/ClassInfo.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>

#include "engine/base/InputFile.h"
#include "engine/scene/Scene.h"

namespace halvaro {

// The first declared field of that name wins. The pointer goes into the vector, so declaring
// another field may invalidate it.
const FieldInfo* ClassInfoBase::field(std::string_view name) const {
  for (auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const OperationInfo* ClassInfoBase::operation(std::string_view name) const {
  for (auto& o : operations_)
    if (o.name == name) return &o;
  return nullptr;
}

const SequenceInfo* ClassInfoBase::sequence(std::string_view name) const {
  for (auto& s : sequences_)
    if (s.name == name) return &s;
  return nullptr;
}

void ComponentRegistry::checkFieldNames(const ClassInfoBase& info) {
  for (auto& f : info.fields())
    if (f.name == "type" || f.name == "enabled") {
      std::fprintf(stderr, "halvaro: component %s declares a field \"%s\", a name scene files keep for themselves\n",
                   info.name().c_str(), f.name.c_str());
      // The clash lies in the class's describe(), not in a scene, so add() stops the program
      // before the class is entered.
      std::abort();
    }
}

const ClassInfoBase* ComponentRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const ClassInfoBase* ComponentRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

// --- Field reading helpers ---

bool readDouble(const Json& j, double* out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  if (!std::isfinite(d)) return false;
  *out = d;
  return true;
}

bool readFloat(const Json& j, float* out) {
  double d = 0;
  // 1e39 is a finite double but beyond float, so it is refused here before the cast, which could
  // not represent it.
  if (!readDouble(j, &d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  *out = static_cast<float>(d);
  return true;
}

std::string readNumbers(const Json& j, float* out, int n) {
  std::string want = "expected a list of " + std::to_string(n) + " numbers within float range";
  if (!j.is_array() || static_cast<int>(j.size()) != n) return want;
  // Elements are stored as they pass: after a refusal, out may already hold the leading ones.
  for (int i = 0; i < n; ++i)
    if (!readFloat(j[i], &out[i])) return want;
  return "";
}

std::string FieldTraits<Color32>::read(const Json& j, Color32& c, LoadContext&) {
  const char* want = "expected a colour [r, g, b, a] of whole numbers 0..255";
  if (!j.is_array() || (j.size() != 4 && j.size() != 3)) return want;
  // Alpha starts at 255, so [10, 20, 30] reads as opaque. Collecting here first leaves c untouched
  // when a later channel is refused.
  uint8_t v[4] = {255, 255, 255, 255};
  for (size_t i = 0; i < j.size(); ++i) {
    int x = 0;
    if (!readInt(j[i], 0, 255, &x)) return want;
    v[i] = static_cast<uint8_t>(x);
  }
  c = {v[0], v[1], v[2], v[3]};
  return "";
}

std::string FieldTraits<Key>::read(const Json& j, Key& k, LoadContext&) {
  auto key = j.is_string() ? keyFromName(j.get<std::string>()) : std::nullopt;
  if (!key) return "unknown key " + j.dump() + " (see docs/controls.md for the key names)";
  k = *key;
  return "";
}

Object* LoadContext::resolveObject(const Json& value, std::string* error) const {
  if (!value.is_string()) return *error = "expected an object path", nullptr;
  std::string path = value.get<std::string>();
  // Any component number is cut off before the lookup: "Car/Wheel#2" finds the object "Car/Wheel".
  if (size_t hash = path.find('#'); hash != std::string::npos) path.resize(hash);
  Object* o = nullptr;
  if (path == "." || path.rfind("./", 0) == 0) {
    if (!relativeRoot) return *error = "\"" + path + "\" is relative, but not inside a prefab", nullptr;
    o = path == "." ? relativeRoot : relativeRoot->find(path.substr(2));
  } else {
    o = scene.find(path);
  }
  if (!o) *error = "no object at path " + InputFile::quoted(path);
  return o;
}

Component* LoadContext::resolveComponent(const Json& value, const std::function<bool(const Component&)>& matches,
                                         const std::string& typeName, std::string* error) const {
  Object* o = resolveObject(value, error);
  if (!o) return nullptr;
  std::string text = value.get<std::string>();
  int index = 0;
  if (size_t hash = text.find('#'); hash != std::string::npos) {
    char* end = nullptr;
    long n = std::strtol(text.c_str() + hash + 1, &end, 10);
    // Trailing text such as "#2x" leaves end on the x and is refused; a number too large for long
    // saturates and fails the range test.
    if (*end || n < 0 || n > 1000) return *error = InputFile::quoted(text) + ": expected a component number 0..1000 after '#'", nullptr;
    index = static_cast<int>(n);
  }
  int seen = 0;
  // seen grows only on a match. For "#1" the first match compares 0 and is passed over, the second
  // compares 1 and is returned.
  for (auto& c : o->components())
    if (matches(*c) && seen++ == index) return c.get();
  *error = "object \"" + o->path() + "\" has no " + typeName + (index ? " #" + std::to_string(index) : "");
  return nullptr;
}

std::string LoadContext::typeName(std::type_index type) const {
  const ClassInfoBase* info = registry.find(type);
  return info ? info->name() : "component of the needed kind";
}

Json componentPath(const Component* c) {
  if (!c) return nullptr;
  std::string path = c->object().path();
  int index = 0;
  for (auto& other : c->object().components()) {
    if (other.get() == c) break;
    // Only earlier components of exactly the same class count: the first gets the bare path, the
    // third gets "#2".
    if (&other->classInfo() == &c->classInfo()) ++index;
  }
  return index ? path + "#" + std::to_string(index) : path;
}

}  // namespace halvaro
