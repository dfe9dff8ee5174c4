// The views of a level, one chosen per machine: the machine camera (a fixed compass
// side), the chase view, the free orbit and, while the crane is powered, the crane
// operator's seat. One virtual button steps through them (the on-screen button, a key
// and a gamepad button in data/bindings.json). The chosen camera is tagged MainCamera;
// the other views' objects rest.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;
class Camera;
class CameraZKT;
class ChaseView;
class OperatorView;
class OrbitView;
class ZKTCompactCrane;

class ViewSwitch : public Component {
 public:
  enum View { Machine, Chase, Orbit, Operator, ViewCount };

  Ref<CameraZKT> machineCamera;  // its targetCam is the active machine
  Ref<Camera> machineView;       // the machine camera's camera
  Ref<ChaseView> chase;
  Ref<OrbitView> orbit;
  Ref<OperatorView> operatorView;
  Ref<ZKTCompactCrane> crane;    // on the carrier: the operator's view only while it is powered
  std::string viewButton = "CambioVista";  // the virtual button that steps to the next view
  int carrierView = Machine;     // state: the view chosen for the carrier
  int truckView = Machine;       // state: the view chosen for the truck
  int view = Machine;            // state: the view shown now

  void onUpdate(float dt) override;
  // The next view for the active machine (what the button does).
  void NextView();
  static void describe(ClassInfo<ViewSwitch>& c);

 private:
  bool available(int v, const Object* target) const;
  int* chosenFor(const Object* target);
  void show(int v, Object* target);
};

}  // namespace halvaro
