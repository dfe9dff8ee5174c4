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
// With startInBackground a headless display is made while the caller goes on, and is
// the caller's with RenderHost::finishStart.
[[nodiscard]] std::unique_ptr<RenderHost> addAllSystems(Engine& engine, const Options& options, std::string* error,
                                                        bool startInBackground = false);

// The game's own folders: scenes/ (the scene files), data/ (bindings, settings, models)
// and sounds/ (the synthesised clips), each where findInstalledFolder finds it: under
// `assets` (the --assets option) when that has it, else under $HALVARO_HOME or beside
// the binary. One found nowhere keeps its bare name, which the errors of its readers show.
struct GameFolders {
  std::string scenes, data, sounds;
  static GameFolders find(const std::string& assets = "");
};

}  // namespace halvaro
