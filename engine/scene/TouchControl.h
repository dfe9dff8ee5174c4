// What the scene core knows of an on-screen touch control (the controls themselves are
// UI components, engine/ui/TouchControls.h): it defines some of the scene's virtual
// axes and buttons, and says whether it is on screen now.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/VirtualControls.h"

namespace halvaro {

class TouchControl : public Component {
 public:
  // Registers the control names this component defines (once the scene is loaded).
  virtual void define(VirtualControls& controls) = 0;
  // Drawn and touchable: enabled, active, on an enabled canvas.
  virtual bool shownOnScreen() const = 0;
};

}  // namespace halvaro
