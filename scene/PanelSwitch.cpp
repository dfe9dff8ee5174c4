/*
 * Registers the panel and its three operations by name; the operations' bodies are inline in the
 * class.
 */
#include "scene/PanelSwitch.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void PanelSwitch::describe(ClassInfo<PanelSwitch>& c) {
  c.field("panel", &PanelSwitch::panel);
  c.operation("Show", &PanelSwitch::Show);
  c.operation("Hide", &PanelSwitch::Hide);
  c.operation("Toggle", &PanelSwitch::Toggle);
}

}  // namespace halvaro
