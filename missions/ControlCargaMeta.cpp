/*
 * Measures the load's distance from the marker every frame and raises the win panel from it; the
 * panel is never lowered here, so one frame inside suffices.
 */
#include "missions/ControlCargaMeta.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void ControlCargaMeta::onUpdate(float) {
  offset = glm::distance(meta->position(), object().position());
  if (offset <= DistanceObjective) PanelWin->setActive(true);
}

void ControlCargaMeta::describe(ClassInfo<ControlCargaMeta>& c) {
  c.field("PanelWin", &ControlCargaMeta::PanelWin);
  c.field("offset", &ControlCargaMeta::offset);
  c.field("meta", &ControlCargaMeta::meta);
  c.field("DistanceObjective", &ControlCargaMeta::DistanceObjective);
}

}  // namespace halvaro
