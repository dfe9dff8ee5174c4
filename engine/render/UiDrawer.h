// Draws the UI model (images, texts, greyed non-interactable buttons) and the
// on-screen touch controls into the HUD batch, in the layout's order.
#pragma once

#include <vector>

#include "engine/render/UiLayout.h"

namespace halvaro {

namespace render {
class HudBatch;
}
class AssetLibrary;
class UiInputRouter;

void drawUi(const std::vector<UiItem>& items, const UiInputRouter& router, AssetLibrary& assets,
            render::HudBatch& hud);

}  // namespace halvaro
