/*
 * Links a component to its surroundings: scene, input and engine are reached through its object,
 * while names of sequences and operations are looked up in its class entry. The scene then runs,
 * counts or stops them, and carries out destruction later.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace halvaro {

// Holders of the shared token outlive the component and learn from it that the component is gone.
Component::~Component() { life_->alive = false; }

Scene& Component::scene() const { return object_->scene(); }
Input& Component::input() const { return scene().input(); }
Engine& Component::engine() const { return scene().engine(); }
const std::string& Component::typeName() const { return classInfo_->name(); }

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Without an object there is no scene to tell yet.
  if (object_) scene().mayWake();  // it may be due for its first steps now
}

void Component::startSequence(std::string_view name) {
  const SequenceInfo* info = classInfo_->sequence(name);
  if (!info) {
    Log::error(typeName() + " on \"" + object_->path() + "\" has no sequence \"" + std::string(name) + "\"");
    return;
  }
  scene().startSequence(*this, *info);
}

void Component::stopSequence(std::string_view name) { scene().stopSequences(*this, name); }

int Component::runningSequences(std::string_view name) const { return scene().countSequences(*this, name); }

bool Component::call(std::string_view operation, const std::string* argument, std::string* error) {
  const OperationInfo* op = classInfo_->operation(operation);
  if (!op) {
    if (error) *error = typeName() + " has no operation \"" + std::string(operation) + "\"";
    return false;
  }
  // The pointer decides the form, not the text: an empty string still counts as an argument.
  // Returning true means name and form matched.
  if (op->takesString != (argument != nullptr)) {
    if (error) *error = typeName() + "." + op->name + (op->takesString ? " takes a string argument" : " takes no argument");
    return false;
  }
  static const std::string none;
  // An operation bound to a button runs outside any step: guard it the same way.
  const std::string step = op->name;
  scene().guarded(*this, step.c_str(), [&] { op->invoke(*this, argument ? *argument : none); });
  return true;
}

void Component::destroy() { scene().markDestroyed(this); }

}  // namespace halvaro
