/*
 * Draws the rigs' shared tuning controls. A rig first asks rigGui for the layer and skips drawing
 * when it is null, then passes the layer to the row and button helpers.
 */
#include "cameras/RigGui.h"

#include <cstdio>

#include "engine/render/Render.h"
#include "engine/scene/Engine.h"

namespace halvaro {

render::GuiLayer* rigGui(const Component& c) {
  auto* rs = c.scene().system<RenderSystem>();
  return rs ? rs->gui() : nullptr;
}

void sliderRow(render::GuiLayer& gui, float y, const char* caption, float* value, float from, float to, int decimals) {
  char text[32];
  // The text is made before the slider runs, so a dragged value shows at the next draw.
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  gui.label({25, y, 150, 50}, caption);
  gui.slider({250, y + 5, 100, 20}, value, from, to);
  gui.label({200, y, 50, 50}, text);
}

void sliderRow(render::GuiLayer& gui, float y, const char* caption, int* value, int from, int to) {
  // The slider needs a float, so it works on a copy; a result of 3.9 is stored as 3.
  float v = static_cast<float>(*value);
  gui.label({25, y, 150, 50}, caption);
  gui.slider({250, y + 5, 100, 20}, &v, static_cast<float>(from), static_cast<float>(to));
  *value = static_cast<int>(v);  // towards zero
  gui.label({200, y, 50, 50}, std::to_string(*value));
}

// Looks up the RenderSystem without a null check, so call it only once rigGui has returned a
// layer.
void sceneSwitchButton(const Component& c, render::GuiLayer& gui, const char* caption, const std::string& scene) {
  const float width = static_cast<float>(c.scene().system<RenderSystem>()->screenSize().x);
  if (gui.button({width - 100, 25, 75, 50}, caption)) c.engine().requestScene(scene);
}

}  // namespace halvaro
