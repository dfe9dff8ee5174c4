#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void LineRenderer::setPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0)); }

void LineRenderer::setPosition(int index, const Vec3& p) {
  assert(index >= 0 && index < positionCount() && "setPosition past positionCount");
  if (index >= 0 && index < positionCount()) positions[index] = p;
}

void LineRenderer::describe(ClassInfo<LineRenderer>& c) {
  c.field("positions", &LineRenderer::positions);
  c.field("startWidth", &LineRenderer::startWidth);
  c.field("endWidth", &LineRenderer::endWidth);
  c.field("material", &LineRenderer::material).optional();
  c.field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace halvaro
