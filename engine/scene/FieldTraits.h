// How each field type reads from and writes to a scene file. Other engine folders
// add their own types (sound clips, materials) by specialising FieldTraits.
#pragma once

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/input/Key.h"
#include "engine/scene/Component.h"
#include "engine/base/Math.h"
#include "engine/base/InputFile.h"
#include "engine/scene/Ref.h"

namespace halvaro {

using Json = nlohmann::json;
class ComponentRegistry;

// Where a reference field leads, for --print paths like "Menu.canvasCompact.enabled".
struct FieldTarget {
  Object* object = nullptr;
  Component* component = nullptr;
};

// What a field reader may use: the scene being built (every object already exists,
// so references resolve) and the component registry.
class LoadContext {
 public:
  LoadContext(Scene& sceneBuilt, const ComponentRegistry& components) : scene(sceneBuilt), registry(components) {}
  Scene& scene;
  const ComponentRegistry& registry;
  Object* relativeRoot = nullptr;  // what "./Child" paths start from (a prefab's root)

  // "Root/Child" -> the object, or nullptr with *error set.
  Object* resolveObject(const Json& value, std::string* error) const;
  // "Root/Child" (the first component of that type) or "Root/Child#2" (the third).
  Component* resolveComponent(const Json& value, const std::function<bool(const Component&)>& matches,
                              const std::string& typeName, std::string* error) const;
  std::string typeName(std::type_index type) const;
};

template <class V, class Enable = void>
struct FieldTraits;

// Scene numbers are checked where they are read: a number that the field's type cannot
// hold (1e39 for a float, 4294967298 for an int) is refused, never rounded to infinity
// or wrapped.
bool readFloat(const Json& j, float* out);
bool readDouble(const Json& j, double* out);
// readInt is with the other readers of outside input, in engine/base/InputFile.h.

template <>
struct FieldTraits<float> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "number"; }
  static std::string read(const Json& j, float& v, LoadContext&) {
    return readFloat(j, &v) ? "" : "expected a number within float range";
  }
  static Json write(const float& v) { return v; }
};

template <>
struct FieldTraits<double> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "number"; }
  static std::string read(const Json& j, double& v, LoadContext&) {
    return readDouble(j, &v) ? "" : "expected a number";
  }
  static Json write(const double& v) { return v; }
};

template <>
struct FieldTraits<int> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "integer"; }
  static std::string read(const Json& j, int& v, LoadContext&) {
    return readInt(j, INT_MIN, INT_MAX, &v) ? "" : "expected an integer within int range";
  }
  static Json write(const int& v) { return v; }
};

template <>
struct FieldTraits<bool> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "true or false"; }
  static std::string read(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) return "expected true or false";
    v = j.get<bool>();
    return "";
  }
  static Json write(const bool& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "string"; }
  static std::string read(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) return "expected a string";
    v = j.get<std::string>();
    return "";
  }
  static Json write(const std::string& v) { return v; }
};

// Reads an array of exactly n numbers into out.
std::string readNumbers(const Json& j, float* out, int n);

template <>
struct FieldTraits<Vec2> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "[x, y]"; }
  static std::string read(const Json& j, Vec2& v, LoadContext&) { return readNumbers(j, &v.x, 2); }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "[x, y, z]"; }
  static std::string read(const Json& j, Vec3& v, LoadContext&) { return readNumbers(j, &v.x, 3); }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "Euler angles [x, y, z] in degrees"; }
  static std::string read(const Json& j, Quat& q, LoadContext&) {
    Vec3 e;
    std::string err = readNumbers(j, &e.x, 3);
    if (err.empty()) q = quatFromEuler(e);
    return err;
  }
  static Json write(const Quat& q) {
    Vec3 e = eulerFromQuat(q);
    return Json::array({e.x, e.y, e.z});
  }
};

template <>
struct FieldTraits<Color32> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "colour [r, g, b, a] of 0..255"; }
  static std::string read(const Json& j, Color32& c, LoadContext&);
  static Json write(const Color32& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldTraits<Key> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "key name"; }
  static std::string read(const Json& j, Key& k, LoadContext&);
  static Json write(const Key& k) { return keyName(k); }
};

template <>
struct FieldTraits<Ref<Object>> {
  static constexpr bool requiredByDefault = true;
  static std::string typeName() { return "object path"; }
  static std::string read(const Json& j, Ref<Object>& r, LoadContext& ctx) {
    if (j.is_null()) {
      r = Ref<Object>();
      return "";
    }
    std::string err;
    Object* o = ctx.resolveObject(j, &err);
    if (!o) return err;
    r = Ref<Object>(o);
    return "";
  }
  static Json write(const Ref<Object>& r) { return r ? Json(r->path()) : Json(nullptr); }
  static FieldTarget follow(const Ref<Object>& r) { return {r.get(), nullptr}; }
  static bool dangling(const Ref<Object>& r) { return r.dangling(); }
};

Json componentPath(const Component* c);

// A reference to a component: written as the object path of the object that holds it.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr bool requiredByDefault = true;
  static std::string typeName() { return "path of an object with a component"; }
  static std::string read(const Json& j, Ref<T>& r, LoadContext& ctx) {
    if (j.is_null()) {
      r = Ref<T>();
      return "";
    }
    std::string err;
    Component* c = ctx.resolveComponent(
        j, [](const Component& x) { return dynamic_cast<const T*>(&x) != nullptr; }, ctx.typeName(typeid(T)), &err);
    if (!c) return err;
    r = Ref<T>(dynamic_cast<T*>(c));
    return "";
  }
  static Json write(const Ref<T>& r) { return componentPath(r.get()); }
  static FieldTarget follow(const Ref<T>& r) {
    T* t = r.get();
    return {t ? &t->object() : nullptr, t};
  }
  static bool dangling(const Ref<T>& r) { return r.dangling(); }
};

template <class V>
struct FieldTraits<std::vector<V>> {
  static constexpr bool requiredByDefault = false;
  static std::string typeName() { return "list of " + FieldTraits<V>::typeName(); }
  static std::string read(const Json& j, std::vector<V>& v, LoadContext& ctx) {
    if (!j.is_array()) return "expected a list";
    std::vector<V> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (j[i].is_null()) return "item " + std::to_string(i) + ": missing";
      std::string err = FieldTraits<V>::read(j[i], out[i], ctx);
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
    }
    v = std::move(out);
    return "";
  }
  static Json write(const std::vector<V>& v) {
    Json a = Json::array();
    for (auto& x : v) a.push_back(FieldTraits<V>::write(x));
    return a;
  }
  static bool dangling(const std::vector<V>& v)
    requires requires(const V& x) { FieldTraits<V>::dangling(x); }
  {
    for (auto& x : v)
      if (FieldTraits<V>::dangling(x)) return true;
    return false;
  }
};

}  // namespace halvaro
