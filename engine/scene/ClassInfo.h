// The one table per component class: its scene-file name, its fields (name to
// member, with how to read and write each), its public operations and its timed
// sequences. The scene loader, --print, the scene hash and scripts all use it.
//
//   void Spinner::describe(ClassInfo<Spinner>& c) {
//     c.field("degreesPerSecond", &Spinner::degreesPerSecond);
//     c.field("target", &Spinner::target);                // Ref<Object>: an object path
//     c.operation("Reverse", &Spinner::Reverse);          // callable by name
//     c.sequence("Blink", &Spinner::Blink);               // startSequence("Blink")
//   }
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"

namespace halvaro {

struct FieldInfo {
  std::string name;
  std::string typeName;   // for error messages: "float", "reference to Canvas", ...
  bool required = false;  // references must be set in the scene unless declared optional
  // Reads the scene-file value into the component; returns "" or what is wrong.
  std::function<std::string(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
  std::function<FieldTarget(const Component&)> follow;  // empty for plain values
  std::function<bool(const Component&)> dangling;       // references: target destroyed since set
};

struct OperationInfo {
  std::string name;
  bool takesString = false;
  std::function<void(Component&, const std::string&)> invoke;
};

struct SequenceInfo {
  std::string name;
  std::function<Sequence(Component&)> start;
};

class ClassInfoBase {
 public:
  virtual ~ClassInfoBase() = default;
  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<OperationInfo>& operations() const { return operations_; }
  const std::vector<SequenceInfo>& sequences() const { return sequences_; }
  const FieldInfo* field(std::string_view name) const;
  const OperationInfo* operation(std::string_view name) const;
  const SequenceInfo* sequence(std::string_view name) const;
  // True when `c` is of this class or a class derived from it.
  virtual bool matches(const Component& c) const = 0;
  virtual std::unique_ptr<Component> create() const = 0;
  // What its instances are, for lookups by type.
  const ComponentType& kind() const { return kind_; }
  // The per-frame steps the class has its own code for: the frame visits only those.
  enum Step : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kGui = 8 };
  uint8_t steps() const { return steps_; }

 protected:
  ClassInfoBase(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}
  std::string name_;
  std::type_index type_;
  ComponentType kind_;
  uint8_t steps_ = kFixedUpdate | kUpdate | kLateUpdate | kGui;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
  std::vector<SequenceInfo> sequences_;
};

template <class T>
class ClassInfo : public ClassInfoBase {
 public:
  explicit ClassInfo(std::string name) : ClassInfoBase(std::move(name), typeid(T)) {
    // A step is the base's empty one when T's member has the base's type; a step out of
    // reach (not public) counts as its own.
    steps_ = 0;
    if constexpr (requires { &T::onFixedUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)(float)>) steps_ |= kFixedUpdate;
    } else {
      steps_ |= kFixedUpdate;
    }
    if constexpr (requires { &T::onUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)(float)>) steps_ |= kUpdate;
    } else {
      steps_ |= kUpdate;
    }
    if constexpr (requires { &T::onLateUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)(float)>) steps_ |= kLateUpdate;
    } else {
      steps_ |= kLateUpdate;
    }
    if constexpr (requires { &T::onGui; }) {
      if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) steps_ |= kGui;
    } else {
      steps_ |= kGui;
    }
  }

  bool matches(const Component& c) const override { return c.is<T>(); }
  std::unique_ptr<Component> create() const override { return std::make_unique<T>(); }

  // A member field, read from and written to the scene file under `name`.
  template <class V>
  ClassInfo& field(std::string name, V T::*member) {
    using Traits = FieldTraits<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Traits::typeName();
    f.required = Traits::requiredByDefault;
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
      return Traits::read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return Traits::write(static_cast<const T&>(c).*member); };
    if constexpr (requires(const V& v) { Traits::follow(v); })
      f.follow = [member](const Component& c) { return Traits::follow(static_cast<const T&>(c).*member); };
    if constexpr (requires(const V& v) { Traits::dangling(v); })
      f.dangling = [member](const Component& c) { return Traits::dangling(static_cast<const T&>(c).*member); };
    fields_.push_back(std::move(f));
    return *this;
  }

  // An enumeration stored in the scene file as one of the given names.
  template <class E>
  ClassInfo& field(std::string name, E T::*member, std::vector<std::pair<std::string, E>> names) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = "one of";
    for (auto& [n, v] : names) f.typeName += " \"" + n + "\"";
    f.read = [member, names, type = f.typeName](Component& c, const Json& j, LoadContext&) -> std::string {
      if (j.is_string())
        for (auto& [n, v] : names)
          if (j.get<std::string>() == n) {
            static_cast<T&>(c).*member = v;
            return "";
          }
      return "expected " + type;
    };
    f.write = [member, names](const Component& c) -> Json {
      for (auto& [n, v] : names)
        if (static_cast<const T&>(c).*member == v) return n;
      return nullptr;
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // A value behind a getter and a setter (for example a body's velocity).
  template <class V>
  ClassInfo& property(std::string name, V (T::*getter)() const, void (T::*setter)(const V&)) {
    using Traits = FieldTraits<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = Traits::typeName();
    f.read = [getter, setter](Component& c, const Json& j, LoadContext& ctx) {
      V v = (static_cast<T&>(c).*getter)();
      std::string err = Traits::read(j, v, ctx);
      if (err.empty()) (static_cast<T&>(c).*setter)(v);
      return err;
    };
    f.write = [getter](const Component& c) { return Traits::write((static_cast<const T&>(c).*getter)()); };
    fields_.push_back(std::move(f));
    return *this;
  }

  // A value that only the simulation sets (for example whether a wheel touches the
  // ground): printed and hashed, refused in a scene file.
  template <class V>
  ClassInfo& readOnly(std::string name, V (T::*getter)() const) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<V>::typeName();
    f.read = [](Component&, const Json&, LoadContext&) -> std::string { return "is set by the simulation, not by a scene"; };
    f.write = [getter](const Component& c) { return FieldTraits<V>::write((static_cast<const T&>(c).*getter)()); };
    fields_.push_back(std::move(f));
    return *this;
  }

  // Makes the last declared reference field optional (it may be left out or null).
  ClassInfo& optional() {
    fields_.back().required = false;
    return *this;
  }

  ClassInfo& operation(std::string name, void (T::*fn)()) {
    operations_.push_back({std::move(name), false, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  ClassInfo& operation(std::string name, void (T::*fn)(const std::string&)) {
    operations_.push_back({std::move(name), true, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
  ClassInfo& operation(std::string name, void (T::*fn)(std::string)) {
    operations_.push_back({std::move(name), true, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }

  ClassInfo& sequence(std::string name, Sequence (T::*fn)()) {
    sequences_.push_back({std::move(name), [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
};

// Every component class the game knows, by scene-file name and by C++ type.
// Filled once at start-up by the register functions of each folder.
class ComponentRegistry {
 public:
  template <class T>
  ClassInfo<T>& add(std::string name) {
    auto info = std::make_unique<ClassInfo<T>>(std::move(name));
    T::describe(*info);
    checkFieldNames(*info);
    auto* raw = info.get();
    byName_[raw->name()] = raw;
    byType_[raw->type()] = raw;
    all_.push_back(std::move(info));
    return *raw;
  }
  const ClassInfoBase* find(std::string_view name) const;
  const ClassInfoBase* find(std::type_index type) const;
  const std::vector<std::unique_ptr<ClassInfoBase>>& all() const { return all_; }

 private:
  // "type" and "enabled" are the scene file's own keys of a component: no field may use them.
  static void checkFieldNames(const ClassInfoBase& info);
  std::vector<std::unique_ptr<ClassInfoBase>> all_;
  std::map<std::string, ClassInfoBase*, std::less<>> byName_;
  std::map<std::type_index, ClassInfoBase*> byType_;
};

}  // namespace halvaro
