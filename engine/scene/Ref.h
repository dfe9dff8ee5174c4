// Checked references to objects and components that may be destroyed.
// A Ref never dangles: once its target is destroyed, get() returns nullptr, and going
// through it (-> or *) throws DeadReference. The engine catches that around every
// component step, logs which field it was and skips the rest of that step.
#pragma once

#include <exception>
#include <memory>

namespace halvaro {

// Shared by a target and every Ref to it; cleared when the target is destroyed.
struct LifeToken {
  bool alive = true;
};

// Thrown when a component goes through a Ref whose target is missing or destroyed.
struct DeadReference : std::exception {
  const char* what() const noexcept override { return "reference to a missing or destroyed object"; }
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : ptr_(target), life_(target ? target->lifeToken() : nullptr) {}  // NOLINT: implicit on purpose

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return &checked(); }
  T& operator*() const { return checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  // True when the Ref was set once and its target has gone since.
  bool dangling() const { return life_ && !life_->alive; }

 private:
  T& checked() const {
    T* t = get();
    if (!t) throw DeadReference();
    return *t;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace halvaro
