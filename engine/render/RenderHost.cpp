#include "engine/render/RenderHost.h"

#include "engine/input/Key.h"
#include "engine/render/backend/GpuContext.h"
#include "engine/render/backend/GuiLayer.h"
#include "engine/render/backend/ImageIo.h"
#include "engine/scene/Engine.h"
#include "engine/base/Log.h"

namespace halvaro {

void applyWindowInput(const render::WindowInput& in, RawInput* raw) {
  raw->screenSize = Vec2(in.framebufferSize);
  raw->keys.fill(false);
  for (const std::string& name : in.keysHeld)
    if (auto k = keyFromName(name)) raw->keys[k->code] = true;
  const char* buttons[3] = {"Mouse0", "Mouse1", "Mouse2"};
  for (int b = 0; b < 3; ++b)
    if (in.mouseButtons[b]) raw->keys[keyFromName(buttons[b])->code] = true;
  raw->pointer = Vec2(in.pointer.x, in.framebufferSize.y - in.pointer.y);  // the core counts from the bottom
  raw->scroll += in.scroll.y;
  raw->fingers.clear();
  for (const render::WindowInput::TouchPoint& t : in.touches)
    raw->fingers.push_back({t.id, Vec2(t.position.x, in.framebufferSize.y - t.position.y)});
  // The mouse is one finger, a new one at each press (ids below the browser's, which count up from 0).
  if (in.touches.empty() && in.mouseButtons[0])
    raw->fingers.push_back({-1 - static_cast<int>(in.mousePresses & 0x3fffffff), raw->pointer});
  raw->gamepad.connected = in.gamepad.connected;
  for (size_t a = 0; a < raw->gamepad.axes.size() && a < in.gamepad.axes.size(); ++a) raw->gamepad.axes[a] = in.gamepad.axes[a];
  for (size_t b = 0; b < raw->gamepad.buttons.size() && b < in.gamepad.buttons.size(); ++b)
    raw->gamepad.buttons[b] = in.gamepad.buttons[b];
}

std::unique_ptr<RenderHost> RenderHost::create(const RenderHostSettings& s, std::string* error) {
  std::unique_ptr<RenderHost> host(new RenderHost(s));
  using Mode = RenderHostSettings::Mode;
  if (s.mode == Mode::Off) {
    // Nothing is drawn, but the GUI's widgets still take presses (headless scripts, tests).
    std::string guiError;
    host->gui_ = render::GuiLayer::create(nullptr, render::kDefaultFont, s.guiFontPixels, &guiError);
    if (!host->gui_) Log::error(guiError + ": the on-screen GUI is left out");
    return host;
  }
  if (s.mode == Mode::Window) {
    render::WindowSettings w;
    w.title = s.title;
    w.size = s.size;
    w.fullscreen = s.fullscreen;
    w.vsync = s.vsync;
    w.samples = s.samples;
    host->context_ = render::GpuContext::createWindow(w, error);
    host->drawEveryFrame_ = true;
  } else {
    host->context_ = render::GpuContext::createHeadless(s.size, s.samples, error);
  }
  if (!host->context_) return nullptr;
  host->renderer_ = render::Renderer::create({}, error);
  if (!host->renderer_) return nullptr;
  host->gui_ = render::GuiLayer::create(&host->renderer_->textures(), render::kDefaultFont, s.guiFontPixels, error);
  if (!host->gui_) return nullptr;
  host->assets_.attach(host->renderer_.get());
  Log::info("drawing on " + host->context_->deviceName() + (s.mode == Mode::Window ? " in a window" : " headless"));
  return host;
}

RenderHost::~RenderHost() {
  assets_.attach(nullptr);
  gui_.reset();
  renderer_.reset();
  context_.reset();
}

bool RenderHost::windowed() const { return context_ && !context_->headless(); }

glm::ivec2 RenderHost::screenSize() const { return context_ ? context_->framebufferSize() : settings_.size; }

void RenderHost::beginFrame(Engine& engine) {
  drawnSinceBegin_ = false;
  RawInput& raw = engine.input().raw();
  raw.screenSize = Vec2(screenSize());
  if (!windowed()) return;
  context_->pollEvents();
  const render::WindowInput& in = context_->input();
  applyWindowInput(in, &raw);
  const bool f11 = in.held("F11");
  if (f11 && !f11Before_) context_->setFullscreen(!context_->fullscreen());
  f11Before_ = f11;
  if (context_->shouldClose() || (settings_.quitOnEscape && in.held("Escape"))) quit_ = true;
}

render::RenderTarget RenderHost::target() { return context_->beginFrame(); }

bool RenderHost::screenshot(const std::string& path, std::string* error) {
  if (!hasGpu()) {
    *error = "no screenshot of " + path + ": nothing is drawn without a display (use a window or --headless drawing)";
    return false;
  }
  if (!drawnSinceBegin_) {
    *error = "no screenshot of " + path + ": no frame was drawn in this frame";
    return false;
  }
  return render::writePng(path, context_->readPixels(), error);
}

void RenderHost::endFrame() {
  if (context_ && drawnSinceBegin_) context_->present();
  drawRequested_ = false;
}

}  // namespace halvaro
