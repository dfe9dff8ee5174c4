/*
 * Numbers classes from 0; the atomic counter keeps concurrent first lookups distinct.
 */
#include "engine/scene/ComponentType.h"

#include <atomic>

namespace halvaro {

uint32_t ComponentType::nextId() {
  static std::atomic<uint32_t> next{0};
  return next++;
}

}  // namespace halvaro
