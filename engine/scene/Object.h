// A scene object: a name, tag and layer, an active flag, a place in the hierarchy,
// a transform, and the components that give it behaviour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Ref.h"

namespace halvaro {

class Component;
class Scene;

class alignas(64) Object {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void setName(std::string name);  // a change of the scene's structure: paths find by name
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  int layer() const { return layer_; }  // 0..31
  void setLayer(int layer);

  // Active flag of this object, and whether it and all its ancestors are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }  // kept up to date on every change
  void setActive(bool active);

  // --- Hierarchy ---
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // Moves this object under `parent` (nullptr: to the root). With keepWorldPose the
  // world position and rotation stay; otherwise the local values stay.
  void setParent(Object* parent, bool keepWorldPose = true);
  // The descendant at a relative path "A/B/C" of child names, or nullptr.
  Object* find(std::string_view relativePath) const;
  // "Root/Child/Grandchild": the path that Scene::find resolves to this object.
  std::string path() const;
  bool isDescendantOf(const Object* ancestor) const;

  // --- Transform: local values relative to the parent; world values computed ---
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p, localChanged(); }
  void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q), localChanged(); }
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = quatFromEuler(degrees), localChanged(); }
  // The scene's local-change count (Scene::localChanges) when this object's own local
  // values or its parent last changed; changes above it leave it alone.
  uint64_t localStamp() const { return localStamp_; }

  Vec3 position() const;
  Quat rotation() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  void setPose(const Vec3& worldPosition, const Quat& worldRotation);
  Mat4 localToWorld() const;
  // A number that stays the same while this object's world pose and scale do: it moves
  // whenever a local value or the parent of this object or of one above it changes.
  uint64_t poseStamp() const {
    rotation();  // a stale object takes in changes unannounced: take the stamp fresh
    return poseStamp_;
  }
  Vec3 transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  // --- Components ---
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This object's component of type T, else the nearest ancestor's.
  template <class T>
  T* getComponentInParent() const;
  // Adds a component of a registered class. It can be found at once; its first
  // steps run from the next fixed point of the frame.
  template <class T>
  T* addComponent();
  Component* addComponent(std::type_index type);

  // Destroyed at the end of the frame, with its children and components.
  void destroy();
  bool destroyPending() const { return destroyPending_; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  Ref<Object> ref() { return Ref<Object>(this); }

 private:
  friend class Scene;
  // Takes in a change of this object's flag or parent, down through its children.
  void updateActiveInHierarchy();
  // Marks the world values of this object and of everything below it stale.
  void poseChanged();
  // Its own local values or parent changed: takes a new local stamp, then poseChanged.
  void localChanged();
  // The inverse of rotation(), kept as it is: children placed one after another share it.
  const Quat& inverseRotation() const;

  // What the physics step reads of every object each step (parent, stamps, layer, world
  // rotation) comes first, so that it shares one cache line.
  Scene* scene_;
  Object* parent_ = nullptr;
  uint64_t poseStamp_ = 1;  // moves each time the world values go stale
  uint64_t localStamp_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  // World values kept until a local value or the parent of this object or of one above
  // it changes. A stale object has only stale ones below it.
  mutable bool worldStale_ = true, rotationStale_ = true, inverseStale_ = true, inverseRotationStale_ = true;
  mutable Quat worldRotation_{1, 0, 0, 0};
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverseWorld_{1.0f};  // of world_, when not inverseStale_ (then world_ is not stale either)
  mutable Quat inverseRotation_{1, 0, 0, 0};  // of worldRotation_, when not inverseRotationStale_
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace halvaro
