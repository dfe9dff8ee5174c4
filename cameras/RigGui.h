// The tuning rows the camera rigs draw on screen: a caption at (25, y, 150, 50), the
// value at (200, y, 50, 50) and a horizontal slider at (250, y + 5, 100, 20), in GUI
// pixels from the top-left; and the scene-switch button in the top-right corner.
#pragma once

#include <string>

namespace halvaro {

class Component;
namespace render {
class GuiLayer;
}

// The GUI while the components' GUI pass runs, else null.
render::GuiLayer* rigGui(const Component& c);
// A caption, the value written with `decimals` decimals, and a slider from..to.
void sliderRow(render::GuiLayer& gui, float y, const char* caption, float* value, float from, float to, int decimals);
// The same for a whole number: the slider's result is cut towards zero.
void sliderRow(render::GuiLayer& gui, float y, const char* caption, int* value, int from, int to);
// The button at (screen width - 100, 25, 75, 50); pressing it loads `scene` in place of this one.
void sceneSwitchButton(const Component& c, render::GuiLayer& gui, const char* caption, const std::string& scene);

}  // namespace halvaro
