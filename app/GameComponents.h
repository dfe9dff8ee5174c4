// What the game binary, the tests and the benchmarks share: every component class
// registered, and every scene system added.
#pragma once

#include <string>

namespace halvaro {

class ComponentRegistry;
class Engine;
struct Options;

// The engine's own components (UI, touch controls, physics, drawing, sound) and the game's.
void registerAllComponents(ComponentRegistry& registry);
// The per-scene systems (physics world, drawing, sound).
void addAllSystems(Engine& engine, const Options& options);

// The game's folders, found beside the binary or in the source tree.
std::string gameScenesDir();
std::string gameDataDir();

}  // namespace halvaro
