// What the game binary, the tests and the benchmarks share: every component class
// registered, and every scene system added.
#pragma once

#include <memory>
#include <string>

namespace halvaro {

class ComponentRegistry;
class Engine;
class RenderHost;
struct Options;

// The engine's own components (UI, touch controls, physics, drawing, sound) and the game's.
void registerAllComponents(ComponentRegistry& registry);
// The per-scene systems (physics world, drawing, sound), and the display they draw on:
// a window, an offscreen framebuffer (headless with a screenshot) or none. The host
// must outlive the engine's scenes. Null, with *error, when the display cannot be made.
[[nodiscard]] std::unique_ptr<RenderHost> addAllSystems(Engine& engine, const Options& options, std::string* error);

// The game's folders, found beside the binary or in the source tree.
std::string gameScenesDir();
std::string gameDataDir();

}  // namespace halvaro
