// A polyline drawn as a ribbon that faces the camera: wire ropes and slings. Its
// width runs from startWidth at the first point to endWidth at the last. Points set with
// setPositionsAt follow objects: each is drawn where its object is drawn, between
// physics ticks, so that a rope meets the moving meshes it joins.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/PoseTrack.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;

class LineRenderer : public Component {
 public:
  std::vector<Vec3> positions;   // metres; world space, or the object's own with useWorldSpace false
  float startWidth = 0.05f;      // metres
  float endWidth = 0.05f;        // metres
  Ref<Material> material;        // else dark steel rope
  bool useWorldSpace = true;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int count);          // new points start at the origin
  void setPosition(int index, const Vec3& p);  // index must be below positionCount
  void setPositions(const std::vector<Vec3>& points);
  // One point at each object's world position now, each following its object when drawn.
  void setPositionsAt(std::initializer_list<Object*> objects);
  static void describe(ClassInfo<LineRenderer>& c);

  std::vector<Ref<Object>> followed;  // per point from setPositionsAt (none: drawn at positions)
  std::vector<PoseTrack> tracks;      // of the followed objects, kept by the render system
};

}  // namespace halvaro
