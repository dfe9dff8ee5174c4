// Checked references to objects and components that may be destroyed.
// A Ref never dangles: once its target is destroyed, get() returns nullptr.
#pragma once

#include <memory>

namespace halvaro {

// Shared by a target and every Ref to it; cleared when the target is destroyed.
struct LifeToken {
  bool alive = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) : ptr_(target), life_(target ? target->lifeToken() : nullptr) {}  // NOLINT: implicit on purpose

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  // True when the Ref was set once and its target has gone since.
  bool dangling() const { return life_ && !life_->alive; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace halvaro
