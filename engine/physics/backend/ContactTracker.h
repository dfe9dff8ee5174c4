// Remembers which pairs of shapes touch, step to step, and turns the changes into
// begin, end and trigger-enter events (internal to the physics layer).
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "engine/physics/backend/PhysicsTypes.h"

namespace halvaro::physics {

class ContactTracker {
 public:
  // A touching pair, ordered so that (slotA, shapeA) < (slotB, shapeB).
  struct Pair {
    uint32_t slotA = 0;
    int shapeA = 0;
    uint32_t slotB = 0;
    int shapeB = 0;
    auto operator<=>(const Pair&) const = default;
  };
  // A pair as one number that sorts in pair order (slots below 2^20, shapes below 2^12).
  static uint64_t key(const Pair& p) {
    return (uint64_t{p.slotA} << 44) | (uint64_t(uint32_t(p.shapeA)) << 32) | (uint64_t{p.slotB} << 12) |
           uint64_t(uint32_t(p.shapeB));
  }
  struct Touch {
    Pair pair;
    uint64_t key = 0;  // key(pair), filled by update()
    bool trigger = false;  // either shape is a trigger
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // from B towards A
  };
  struct Change {
    ContactEventType type;
    Touch touch;
  };

  // This step's touches, in any order and with repeats. Returns the changes since the
  // last call, in pair order: Begin or TriggerEnter for new pairs, End for solid pairs
  // that are gone.
  const std::vector<Change>& update(std::vector<Touch>& touches);
  // Drops a body's pairs without events (it was destroyed or rebuilt); the slots it
  // touched are added to `partners` when given.
  void forget(uint32_t slot, std::vector<uint32_t>* partners = nullptr);

 private:
  std::vector<Touch> touching_;  // sorted by pair, unique
  std::vector<Touch> next_;
  std::vector<Change> changes_;
};

}  // namespace halvaro::physics
