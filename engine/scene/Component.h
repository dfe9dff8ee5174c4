// The base of every behaviour. A component sits on one object; the engine calls its
// steps only while it is enabled and its object is active in the hierarchy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/base/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Sequence.h"

namespace halvaro {

class ClassInfoBase;
class Input;
class Engine;

// One side of a contact or trigger event, as seen from the receiving component.
struct Collision {
  Ref<Object> other;          // the object of the other collider
  Ref<Object> otherBody;      // the object of the body that owns the other collider
  Component* otherCollider = nullptr;  // valid only inside the handler
  Vec3 point{0, 0, 0};        // world contact point, metres
  Vec3 normal{0, 1, 0};       // world contact normal, pointing towards the receiver
};

class Component {
 public:
  virtual ~Component();

  Object& object() const { return *object_; }
  Scene& scene() const;
  Input& input() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && !destroyPending_ && object_->activeInHierarchy(); }

  const ClassInfoBase& classInfo() const { return *classInfo_; }
  const std::string& typeName() const;
  // Whether this is a T (of that class or derived from it), without a dynamic_cast.
  template <class T>
  bool is() const {
    return type_ ? type_->is<T>(*this) : dynamic_cast<const T*>(this) != nullptr;
  }

  // --- Steps the engine calls (only while enabled and active) ---
  virtual void onLoad() {}                   // once, when the component first runs
  virtual void onStart() {}                  // once, before its first per-frame step
  virtual void onUpdate(float dt) {}         // every frame; dt = scaled frame time, seconds
  virtual void onFixedUpdate(float dt) {}    // every fixed step, before physics; dt = 0.02 s
  virtual void onLateUpdate(float dt) {}     // every frame, after all per-frame steps
  virtual void onContactBegin(const Collision&) {}  // after the fixed step that began it
  virtual void onContactEnd(const Collision&) {}
  virtual void onTriggerEnter(const Collision&) {}
  virtual void onGui() {}                    // immediate-mode GUI drawing
  virtual void onDestroy() {}                // when the destruction takes effect (also if never run)

  // --- Timed sequences, by name (declared in the class's describe()) ---
  // Runs the first step inside this call; each start is an independent instance.
  void startSequence(std::string_view name);
  // Ends every running instance of that name on this component.
  void stopSequence(std::string_view name);
  int runningSequences(std::string_view name) const;

  // Calls a public operation declared in describe(), with no argument or one string.
  // Returns false, with a reason, when it does not exist or takes the other form.
  bool call(std::string_view operation, const std::string* argument, std::string* error = nullptr);

  // Destroyed at the end of the frame.
  void destroy();
  bool destroyPending() const { return destroyPending_; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  const ClassInfoBase* classInfo_ = nullptr;
  const ComponentType* type_ = nullptr;  // its class's memo of what it is
  bool enabled_ = true;
  bool loaded_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

template <class T>
bool ComponentType::is(const Component& c) const {
  const uint32_t id = idOf<T>();
  if (id >= answers_.size()) answers_.resize(id + 1, -1);
  if (answers_[id] < 0) answers_[id] = dynamic_cast<const T*>(&c) != nullptr;
  return answers_[id] == 1;
}

// A component known to be a T as that T.
template <class T>
T* componentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(c);
  else
    return dynamic_cast<T*>(c);
}

// --- Object's templates, here where Component is complete ---
template <class T>
T* Object::getComponent() const {
  for (auto& c : components_)
    if (!c->destroyPending() && c->is<T>()) return componentAs<T>(c.get());
  return nullptr;
}

template <class T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyPending() && c->is<T>()) out.push_back(componentAs<T>(c.get()));
  return out;
}

template <class T>
T* Object::getComponentInParent() const {
  for (const Object* o = this; o; o = o->parent())
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Object::addComponent() {
  return static_cast<T*>(addComponent(std::type_index(typeid(T))));
}

}  // namespace halvaro
