// The run's display: a window or a headless framebuffer (or none, where nothing is
// drawn), with the renderer, the GUI and the assets that every scene draws with.
// The app makes one and calls, around each frame:
//
//   host->beginFrame(engine);   // window: events in, input fed into the engine
//   engine.runFrame(dt);        // the render system draws in the frame's last phase
//   host->screenshot("out.png", &error);   // optional: the frame just drawn
//   host->endFrame();           // window: shows it
//
// Headless, drawing costs ~10-30 ms a frame in software, so only the frames asked
// for with requestDraw() are drawn (setDrawEveryFrame(true) draws all).
//
// Headless with startInBackground, create() returns at once and the GL context and
// the renderer are made on a start-up thread while the app loads its first scene;
// finishStart() waits for them and makes them the calling thread's:
//
//   host = RenderHost::create(settings, &error);   // the display is being made
//   engine.loadScene("Level1", &error);            // meanwhile
//   if (!host->finishStart(&error)) ...            // the display, or why there is none
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/AssetLibrary.h"
#include "engine/render/backend/FrameTypes.h"
#include "engine/render/backend/GpuContext.h"
#include "engine/render/backend/GuiLayer.h"
#include "engine/render/backend/Renderer.h"

namespace halvaro {

class Engine;
struct RawInput;

// A window's report as the core's raw input: keys and mouse buttons by name, the
// pointer from the bottom-left, wheel steps, the mouse as finger 0 while its left
// button is down, the gamepad and the framebuffer size.
void applyWindowInput(const render::WindowInput& in, RawInput* raw);

struct RenderHostSettings {
  enum class Mode { Off, Headless, Window };  // Off: nothing drawn (assets still checked, touches still routed)
  Mode mode = Mode::Off;
  glm::ivec2 size{1280, 720};  // headless: pixels; window: screen coordinates
  int samples = 4;             // multisampling (0 = off)
  bool fullscreen = false;     // window; F11 toggles it at run time
  bool vsync = true;
  bool quitOnEscape = false;   // window: Escape asks to quit (the game leaves Escape to its scenes)
  std::string title = "Halvaro";
  std::string dataDir;         // models and image textures are found under it
  float guiFontPixels = 16;    // text height of the immediate-mode GUI
  // Headless: make the display on a start-up thread (see finishStart). Windows are made
  // on the calling thread, and the browser has no threads: there it changes nothing.
  bool startInBackground = false;
};

class RenderHost {
 public:
  // Null with *error when the display cannot be made (no X server for a window, no EGL).
  static std::unique_ptr<RenderHost> create(const RenderHostSettings& settings, std::string* error);
  ~RenderHost();
  // Waits for a display started in the background and takes it over: false, with the
  // reason, when it could not be made (then nothing is drawn). Until then the host is
  // one without a GPU. Any other host: true. Later calls give the same answer.
  bool finishStart(std::string* error);
  RenderHost(const RenderHost&) = delete;
  RenderHost& operator=(const RenderHost&) = delete;

  bool hasGpu() const { return renderer_ != nullptr; }
  bool windowed() const;
  AssetLibrary& assets() { return assets_; }
  render::Renderer* renderer() { return renderer_.get(); }
  render::GpuContext* context() { return context_.get(); }
  render::GuiLayer* gui() { return gui_.get(); }

  // Drawn over the HUD and the GUI in every drawn frame (a replay's buttons); pixels
  // from the top-left of a screen of that size. Empty for none.
  using Overlay = std::function<void(render::HudBatch& hud, glm::vec2 screen)>;
  void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
  const Overlay& overlay() const { return overlay_; }

  // Whether the current frame is drawn.
  bool drawing() const { return hasGpu() && (drawEveryFrame_ || drawRequested_); }
  void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
  void requestDraw() { drawRequested_ = true; }

  void beginFrame(Engine& engine);
  // Where the render system draws this frame.
  render::RenderTarget target();
  void markDrawn() { drawnSinceBegin_ = true; }
  // Writes the frame drawn in this frame as PNG. False, with the reason, when none was.
  bool screenshot(const std::string& path, std::string* error);
  void endFrame();
  // The window was closed, or Escape pressed.
  bool quitRequested() const { return quit_; }
  glm::ivec2 screenSize() const;

 private:
  struct Start;
  explicit RenderHost(const RenderHostSettings& s);
  // The GUI over a renderer just made, the assets on it; false with *error.
  bool adoptGpu(std::string* error);
  RenderHostSettings settings_;
  AssetLibrary assets_;
  std::unique_ptr<render::GpuContext> context_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::GuiLayer> gui_;
  std::unique_ptr<Start> start_;  // the display being made on the start-up thread
  std::string startError_;        // why it could not be
  bool drawEveryFrame_ = false;
  bool drawRequested_ = false;
  bool drawnSinceBegin_ = false;
  bool quit_ = false;
  bool f11Before_ = false;
  Overlay overlay_;
};

}  // namespace halvaro
