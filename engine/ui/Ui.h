// The UI model: canvases, rectangles, images, texts, buttons and the on-screen touch
// controls. The renderer draws it; game code reads and writes it.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchControls.h"

namespace halvaro {

class ComponentRegistry;

// Adds every UI component class under its scene-file name ("Canvas", "TouchStick").
void registerUiComponents(ComponentRegistry& registry);

}  // namespace halvaro
