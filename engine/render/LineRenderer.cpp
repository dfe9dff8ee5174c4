/*
 * Edits the points of a line, which are either fixed positions or follow objects. positions,
 * followed and tracks share one index per point, and followed may be shorter than positions, in
 * which case the points past its end are fixed. Setting a point by value ends its following.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/scene/ClassInfo.h"
#include "engine/base/Check.h"

namespace halvaro {

void LineRenderer::setPositionCount(int count) {
  positions.resize(static_cast<size_t>(std::max(count, 0)), Vec3(0));
  // Growing leaves followed alone, so the new points are fixed ones.
  if (followed.size() > positions.size()) followed.resize(positions.size());
}

void LineRenderer::setPosition(int index, const Vec3& p) {
  HALVARO_CHECK(index >= 0 && index < positionCount(), "setPosition past positionCount");
  // Tested again so that a bad index writes nothing if the check lets execution go on.
  if (index < 0 || index >= positionCount()) return;
  positions[index] = p;
  if (static_cast<size_t>(index) < followed.size()) followed[index] = Ref<Object>();
}

void LineRenderer::setPositions(const std::vector<Vec3>& points) {
  positions = points;
  // With the refs gone, the next setPositionsAt sees every object as new and restarts its track.
  followed.clear();
}

void LineRenderer::setPositionsAt(std::initializer_list<Object*> objects) {
  positions.resize(objects.size());
  followed.resize(objects.size());
  tracks.resize(objects.size());
  size_t i = 0;
  for (Object* o : objects) {
    HALVARO_CHECK(o, "setPositionsAt: every point needs its object");
    positions[i] = o->position();
    // The same object as last time (every frame, for a rope) keeps its track and its Ref.
    if (followed[i].get() != o) {
      tracks[i] = PoseTrack{};  // a new object: start afresh
      followed[i] = o;
    }
    ++i;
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
