/*
 * Registers the UI components by the names scene files use; renaming one here breaks scenes that
 * mention it.
 */
#include "engine/ui/Ui.h"

#include "engine/scene/ClassInfo.h"

namespace halvaro {

void registerUiComponents(ComponentRegistry& r) {
  r.add<Canvas>("Canvas");
  r.add<RectTransform>("RectTransform");
  r.add<Image>("Image");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<TouchStick>("TouchStick");
  r.add<TouchAxis>("TouchAxis");
  r.add<TouchButton>("TouchButton");
}

}  // namespace halvaro
