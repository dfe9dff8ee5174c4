// Component lookups without dynamic_cast: a small number per C++ class that is looked
// up (idOf<T>()), and per registered class a memo of which of those classes it is
// (itself or one it derives from), asked of the first instance and then remembered.
#pragma once

#include <cstdint>
#include <vector>

namespace halvaro {

class Component;

class ComponentType {
 public:
  template <class T>
  static uint32_t idOf() {
    static const uint32_t id = nextId();
    return id;
  }
  // Whether `c`, a component of this class, is a T (defined in Component.h).
  template <class T>
  bool is(const Component& c) const;

 private:
  static uint32_t nextId();
  mutable std::vector<int8_t> answers_;  // by type id: -1 not asked yet, 0 no, 1 yes
};

}  // namespace halvaro
