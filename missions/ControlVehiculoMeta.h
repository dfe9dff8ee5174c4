// The goal and the obstacles of a vehicle, from its trigger events: entering the goal
// volume named "Meta" wins (the win panel shows and the vehicle's body stands still);
// touching an object tagged "Choque" loses (the loss panel shows and this object is
// destroyed at the end of the frame).
#pragma once

#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ControlVehiculoMeta : public Component {
 public:
  static constexpr const char* kGoalName = "Meta";
  static constexpr const char* kObstacleTag = "Choque";

  Ref<Object> PanelWin;
  Ref<Object> PanelLost;
  Ref<PhysicsBody> Vehiculo;  // made kinematic on a win

  void onTriggerEnter(const Collision& other) override;
  static void describe(ClassInfo<ControlVehiculoMeta>& c);
};

}  // namespace halvaro
