#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/scene/ClassInfo.h"
#include "engine/base/Check.h"

namespace halvaro {

void LineRenderer::setPositionCount(int count) {
  positions.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0));
  if (followed.size() > positions.size()) followed.resize(positions.size());
}

void LineRenderer::setPosition(int index, const Vec3& p) {
  HALVARO_CHECK(index >= 0 && index < positionCount(), "setPosition past positionCount");
  if (index < 0 || index >= positionCount()) return;
  positions[index] = p;
  if (static_cast<size_t>(index) < followed.size()) followed[index] = Ref<Object>();
}

void LineRenderer::setPositions(const std::vector<Vec3>& points) {
  positions = points;
  followed.clear();
}

void LineRenderer::setPositionsAt(const std::vector<Object*>& objects) {
  positions.resize(objects.size());
  followed.resize(objects.size());
  tracks.resize(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    HALVARO_CHECK(objects[i], "setPositionsAt: every point needs its object");
    positions[i] = objects[i]->position();
    if (followed[i].get() != objects[i]) tracks[i] = PoseTrack{};  // a new object: start afresh
    followed[i] = objects[i];
  }
}

void LineRenderer::describe(ClassInfo<LineRenderer>& c) {
  c.field("positions", &LineRenderer::positions);
  c.field("startWidth", &LineRenderer::startWidth);
  c.field("endWidth", &LineRenderer::endWidth);
  c.field("material", &LineRenderer::material).optional();
  c.field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace halvaro
