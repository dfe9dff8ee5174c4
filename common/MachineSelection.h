// What the level's machine selector tells the machines' own parts: which machine the
// player drives now. The selector (scene/MenuSceneSym) is one; the trailer, the hook and
// the loads hold a Ref to it, and so need nothing of the scene folder.
#pragma once

#include "engine/scene/Component.h"

namespace halvaro {

class MachineSelection : public Component {
 public:
  virtual bool carrierActive() const = 0;  // the crane carrier has the player's controls
  virtual bool truckActive() const = 0;    // the truck tractor has them
};

}  // namespace halvaro
