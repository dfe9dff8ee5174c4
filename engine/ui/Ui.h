// The UI model: canvases, rectangles, images, texts and buttons. The renderer draws
// it; game code reads and writes it.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
