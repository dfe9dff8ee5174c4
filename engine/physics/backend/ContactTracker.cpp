/*
 * Compares the current touches with those of the previous update and lists what changed. update
 * sorts the touches by key, keeps one for each key, and walks them alongside touching_, which is
 * sorted the same way. forget drops a body's touches without an event and leaves the rest in order
 * for the next walk.
 */
#include "engine/physics/backend/ContactTracker.h"

#include <algorithm>

namespace halvaro::physics {

const std::vector<ContactTracker::Change>& ContactTracker::update(std::vector<Touch>& touches) {
  for (Touch& t : touches) t.key = key(t.pair);
  std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.key < b.key; });
  next_.clear();
  for (const Touch& t : touches)
    if (next_.empty() || next_.back().key != t.key) next_.push_back(t);

  changes_.clear();
  size_t i = 0, j = 0;
  while (i < touching_.size() || j < next_.size()) {
    // Old keys {1, 3} against new {3, 5} end 1, pass over 3 and begin 5.
    if (j == next_.size() || (i < touching_.size() && touching_[i].key < next_[j].key)) {
      // A trigger that is left produces no event.
      if (!touching_[i].trigger) changes_.push_back({ContactEventType::End, touching_[i]});
      ++i;
    } else if (i == touching_.size() || next_[j].key < touching_[i].key) {
      changes_.push_back({next_[j].trigger ? ContactEventType::TriggerEnter : ContactEventType::Begin, next_[j]});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  touching_.swap(next_);
  return changes_;
}

void ContactTracker::forget(uint32_t slot, std::vector<uint32_t>* partners) {
  std::erase_if(touching_, [slot, partners](const Touch& t) {
    if (t.pair.slotA != slot && t.pair.slotB != slot) return false;
    if (partners) partners->push_back(t.pair.slotA == slot ? t.pair.slotB : t.pair.slotA);
    return true;
  });
}

}  // namespace halvaro::physics
