/*
 * Keeps the object tree and works out world transforms lazily. A changed local value or parent
 * goes through localChanged, which takes a stamp from the scene and marks the kept world values
 * stale down the subtree; the getters later rebuild what is asked for, parent first. The active
 * state works the other way and is pushed down to the children at once. The scene is told of
 * renames, reparenting, scale changes, new components and destruction, and holds the list of
 * objects without a parent.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/base/Check.h"

namespace halvaro {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// Refs share this token and can outlive the object; from here on their get() returns nullptr.
Object::~Object() { life_->alive = false; }

void Object::setName(std::string name) {
  name_ = std::move(name);
  scene_->structureChanged();
}

void Object::setLayer(int layer) {
  HALVARO_CHECK(layer >= 0 && layer < 32, "layers are 0..31");
  layer_ = layer;
}

void Object::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  updateActiveInHierarchy();
}

void Object::updateActiveInHierarchy() {
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the children already agree with it
  // Stored before the recursion, since each child reads its parent's value to work out its own.
  activeInHierarchy_ = now;
  scene_->mayWake();
  for (Object* c : children_) c->updateActiveInHierarchy();
}

bool Object::isDescendantOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::setParent(Object* parent, bool keepWorldPose) {
  // A cycle would leave the upward walks and the downward recursions without an end.
  HALVARO_CHECK(parent != this && !(parent && parent->isDescendantOf(this)), "a parent cannot be its own descendant");
  if (parent == parent_) return;
  // Both are read under the old parent, before the links change; setPose puts them back at the
  // end.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
  parent_ = parent;
  scene_->scaleMayChange();  // under a new parent, its world scale may be another
  localChanged();
  (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
  updateActiveInHierarchy();
  scene_->structureChanged();
  if (keepWorldPose) setPose(worldPos, worldRot);
}

// Goes down one name at a time: for "A/B" it looks for A among the children, then for B among A's.
// An empty path gives this object itself, and of siblings with the same name the first one not
// being destroyed wins.
Object* Object::find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* c : at->children_)
      if (c->name_ == head && !c->destroyPending_) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void Object::setLocalScale(const Vec3& s) {
  localScale_ = s;
  scene_->scaleMayChange();
  localChanged();
}

void Object::localChanged() {
  localStamp_ = scene_->takeLocalChange();
  poseChanged();
}

void Object::poseChanged() {
  // Both flags have to be set: reading just one value freshens it here and in the ancestors, so
  // with one flag clear there may be fresh values below.
  if (worldStale_ && rotationStale_) return;  // and so is everything below
  worldStale_ = rotationStale_ = inverseStale_ = inverseRotationStale_ = true;
  ++poseStamp_;
  for (Object* c : children_) c->poseChanged();
}

Mat4 Object::localToWorld() const {
  if (!worldStale_) return world_;
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (1, 0, 0), the local point (1, 0, 0) lands at (3, 0, 0).
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  world_ = parent_ ? parent_->localToWorld() * local : local;
  worldStale_ = false;
  return world_;
}

Vec3 Object::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat Object::rotation() const {
  if (!rotationStale_) return worldRotation_;
  worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
  rotationStale_ = false;
  return worldRotation_;
}

const Quat& Object::inverseRotation() const {
  if (inverseRotationStale_) {
    inverseRotation_ = glm::inverse(rotation());
    inverseRotationStale_ = false;
  }
  return inverseRotation_;
}

Vec3 Object::inverseTransformPoint(const Vec3& world) const {
  // Children placed one after another (wheels, each frame) share one inversion.
  if (inverseStale_) {
    inverseWorld_ = glm::inverse(localToWorld());
    inverseStale_ = false;
  }
  return Vec3(inverseWorld_ * Vec4(world, 1));
}

void Object::setPosition(const Vec3& world) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  localChanged();
}

void Object::setRotation(const Quat& world) {
  localRotation_ = glm::normalize(parent_ ? parent_->inverseRotation() * world : world);
  localChanged();
}

void Object::setPose(const Vec3& worldPosition, const Quat& worldRotation) {
  // As setPosition then setRotation (neither reads what the other writes), one change.
  localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
  localRotation_ = glm::normalize(parent_ ? parent_->inverseRotation() * worldRotation : worldRotation);
  localChanged();
}

Component* Object::addComponent(std::type_index type) {
  const ClassInfoBase* info = scene_->registry().find(type);
  HALVARO_CHECK(info, "addComponent: the component class is not registered");
  // The object owns the component; the raw pointer stays good when the vector grows, as only the
  // unique_ptr moves.
  components_.push_back(info->create());
  Component* c = components_.back().get();
  c->object_ = this;
  c->classInfo_ = info;
  c->type_ = &info->kind();
  scene_->adopt(c);
  return c;
}

void Object::destroy() { scene_->markDestroyed(this); }

}  // namespace halvaro
