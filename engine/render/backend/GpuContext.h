// Where the renderer draws: a GLFW window with a GLES 3.0 context, or headless
// through EGL surfaceless and a framebuffer object (no X server needed). One per
// process; GL happens on the thread it is current on (the one that created it, until
// release() there and makeCurrent() on another).
#pragma once

#include <memory>
#include <string>

#include "engine/render/backend/FrameTypes.h"
#include "engine/render/backend/Renderer.h"
#include "engine/render/backend/WindowInput.h"

namespace halvaro::render {

struct WindowSettings {
  std::string title = "Halvaro";
  glm::ivec2 size{1280, 720};  // screen coordinates
  bool fullscreen = false;
  bool vsync = true;
  bool resizable = true;
  int samples = 4;             // multisampling of the window's framebuffer (0 = off)
};

class GpuContext {
 public:
  // Headless drawing into `size` pixels; samples > 0 draws multisampled and resolves.
  static std::unique_ptr<GpuContext> createHeadless(glm::ivec2 size, int samples, std::string* error);
  // A window; fails (with the reason) when there is no display.
  static std::unique_ptr<GpuContext> createWindow(const WindowSettings& settings, std::string* error);
  ~GpuContext();
  GpuContext(const GpuContext&) = delete;
  GpuContext& operator=(const GpuContext&) = delete;

  bool headless() const;
  // Makes this context current on the calling thread (after another was used).
  void makeCurrent();
  // Leaves the calling thread with no current context, so that another thread can take
  // this one (a headless context made on a start-up thread).
  void release();
  // Where this frame is drawn, at the framebuffer's current size.
  RenderTarget beginFrame();
  // The frame drawn since beginFrame, rows from the top, alpha 255. Call before present().
  ImageData readPixels();
  // Shows the frame (window) or finishes it (headless).
  void present();

  // Window events into input(); headless: nothing changes.
  void pollEvents();
  const WindowInput& input() const;
  bool shouldClose() const;
  void requestClose();

  void setFullscreen(bool on);
  bool fullscreen() const;
  void setVsync(bool on);
  // Headless: a new framebuffer size in pixels. Window: a new window size.
  void resize(glm::ivec2 size);
  glm::ivec2 framebufferSize() const;
  // The GL renderer's description, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  std::string deviceName() const;

 private:
  struct Impl;
  explicit GpuContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace halvaro::render
