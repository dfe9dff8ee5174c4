// The delivery goal of a load: the level is won (the win panel shows) once the load
// is within DistanceObjective of its goal marker. Leaving the radius again does not
// take the win back.
#pragma once

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ControlCargaMeta : public Component {
 public:
  Ref<Object> PanelWin;
  float offset = 0;             // output: the load's distance from the marker this frame, metres
  Ref<Object> meta;             // the goal marker
  float DistanceObjective = 0;  // the goal radius, metres (a load exactly on it wins)

  void onUpdate(float dt) override;
  static void describe(ClassInfo<ControlCargaMeta>& c);
};

}  // namespace halvaro
