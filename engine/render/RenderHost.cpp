/*
 * Owns the GPU context, the renderer and the GUI layer, and runs the frame around them. create
 * makes them at once, or starts a headless pair on a second thread that finishStart later joins
 * and takes over; with drawing off only the GUI is made. A frame runs from beginFrame, which turns
 * window events into the engine's raw input, through drawing into target and perhaps a screenshot,
 * to endFrame. The GUI and the assets use the renderer and the renderer uses the context, so
 * teardown goes in the reverse order.
 */
#include "engine/render/RenderHost.h"

#include <exception>
#include <system_error>
#include <thread>

#include "engine/input/Key.h"
#include "engine/render/backend/GpuContext.h"
#include "engine/render/backend/GuiLayer.h"
#include "engine/render/backend/ImageIo.h"
#include "engine/scene/Engine.h"
#include "engine/base/Log.h"

namespace halvaro {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kThreads = false;  // the browser build has none: the display is made at once
#else
constexpr bool kThreads = true;
#endif
}  // namespace

// The headless context and the renderer on it, made on their own thread and left
// current on none: the thread that takes them over makes them its own.
struct RenderHost::Start {
  std::thread thread;
  std::unique_ptr<render::GpuContext> context;
  std::unique_ptr<render::Renderer> renderer;
  std::string error;  // why they could not be made

  void run(const RenderHostSettings& s) {
    // An exception that left a thread's function would end the program, so each is turned into
    // error text here.
    try {
      context = render::GpuContext::createHeadless(s.size, s.samples, &error);
      if (context) renderer = render::Renderer::create({}, &error);
    } catch (const std::exception& e) {
      error = std::string("the headless display could not be made: ") + e.what();
    } catch (...) {
      error = "the headless display could not be made";
    }
    // A context without a renderer is dropped, so a null renderer is the one sign of failure the
    // other thread has to test.
    if (!renderer) {
      context.reset();
      return;
    }
    // Let go here so that finishStart or the destructor can make it current on its own thread.
    context->release();
  }
};

void applyWindowInput(const render::WindowInput& in, RawInput* raw) {
  raw->screenSize = Vec2(in.framebufferSize);
  // Keys are rebuilt from nothing on each call, so one released since the last call reads as up.
  raw->keys.fill(false);
  for (const std::string& name : in.keysHeld)
    if (auto k = keyFromName(name)) raw->keys[k->code] = true;
  const char* buttons[3] = {"Mouse0", "Mouse1", "Mouse2"};
  for (int b = 0; b < 3; ++b)
    if (in.mouseButtons[b]) raw->keys[keyFromName(buttons[b])->code] = true;
  // In a framebuffer 720 high, a pointer 100 from the top becomes 620 from the bottom.
  raw->pointer = Vec2(in.pointer.x, in.framebufferSize.y - in.pointer.y);  // the core counts from the bottom
  // Added, not set, so that scrolling from several calls sums up; nothing here resets it.
  raw->scroll += in.scroll.y;
  // Rebuilt on each call. The mouse's finger id is -2 while mousePresses is 1 and -3 while it is
  // 2; the mask keeps the id negative and within an int.
  raw->fingers.clear();
  for (const render::WindowInput::TouchPoint& t : in.touches)
    raw->fingers.push_back({t.id, Vec2(t.position.x, in.framebufferSize.y - t.position.y)});
  // The mouse is one finger, a new one at each press (ids below the browser's, which count up from 0).
  if (in.touches.empty() && in.mouseButtons[0])
    raw->fingers.push_back({-1 - static_cast<int>(in.mousePresses & 0x3fffffff), raw->pointer});
  raw->gamepad.connected = in.gamepad.connected;
  // Copies as many axes and buttons as both sides have; further ones in raw keep their old values.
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
  if (s.mode == Mode::Headless && s.startInBackground && kThreads) {
    host->start_ = std::make_unique<Start>();
    try {
      // The settings are copied into the thread, as the caller's may be gone before it ends. The
      // bare pointer stays good because the host owns the Start and joins the thread before
      // freeing it.
      host->start_->thread = std::thread([start = host->start_.get(), s] { start->run(s); });
      return host;
    } catch (const std::system_error&) {
      host->start_.reset();  // no thread to be had: the display is made here, at once
    }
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
  if (!host->adoptGpu(error)) return nullptr;
  return host;
}

RenderHost::RenderHost(const RenderHostSettings& s) : settings_(s), assets_(s.dataDir) {}

// Needs renderer_ and context_ set and the context current on this thread. The assets are attached
// last, so a failed GUI leaves them without a renderer.
bool RenderHost::adoptGpu(std::string* error) {
  gui_ = render::GuiLayer::create(&renderer_->textures(), render::kDefaultFont, settings_.guiFontPixels, error);
  if (!gui_) return false;
  assets_.attach(renderer_.get());
  Log::info("drawing on " + context_->deviceName() + (windowed() ? " in a window" : " headless"));
  return true;
}

bool RenderHost::finishStart(std::string* error) {
  if (start_) {
    // renderer_ is still null here, which makeCheckedBuiltins requires; the wait for the thread is
    // spent on useful work.
    assets_.makeCheckedBuiltins();  // while the start-up thread is still at work
    start_->thread.join();
    // Moving it out empties start_, so a second call skips this block and reports the same outcome
    // from startError_.
    const std::unique_ptr<Start> start = std::move(start_);
    if (start->renderer) {
      // Must come before adoptGpu, which uses the renderer on this thread.
      start->context->makeCurrent();
      context_ = std::move(start->context);
      renderer_ = std::move(start->renderer);
      if (!adoptGpu(&startError_)) {
        renderer_.reset();
        context_.reset();
      }
    } else {
      startError_ = start->error;
    }
  }
  if (startError_.empty()) return true;
  *error = startError_;
  return false;
}

RenderHost::~RenderHost() {
  if (start_) {  // never taken over: what the start-up thread made goes on this thread
    start_->thread.join();
    if (start_->context) start_->context->makeCurrent();
    start_->renderer.reset();
    start_->context.reset();
  }
  assets_.attach(nullptr);
  gui_.reset();
  renderer_.reset();
  context_.reset();
}

bool RenderHost::windowed() const { return context_ && !context_->headless(); }

// Until a context exists, the size asked for in the settings stands in.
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
  // Acts only on the change from up to down, so holding the key does not flip the window every
  // frame.
  if (f11 && !f11Before_) context_->setFullscreen(!context_->fullscreen());
  f11Before_ = f11;
  if (context_->shouldClose() || (settings_.quitOnEscape && in.held("Escape"))) quit_ = true;
}

// Needs a context: there is none with drawing off, or before finishStart has taken over a
// background start.
render::RenderTarget RenderHost::target() { return context_->beginFrame(); }

bool RenderHost::screenshot(const std::string& path, std::string* error) {
  if (!hasGpu()) {
    *error = "no screenshot of " + path + ": nothing is drawn without a display (use a window or --headless drawing)";
    return false;
  }
  // beginFrame clears this flag, so a picture has to be taken after the frame's drawing and before
  // the next beginFrame.
  if (!drawnSinceBegin_) {
    *error = "no screenshot of " + path + ": no frame was drawn in this frame";
    return false;
  }
  return render::writePng(path, context_->readPixels(), error);
}

void RenderHost::endFrame() {
  // A frame in which nothing was drawn is not presented, but a pending draw request is cleared
  // either way.
  if (context_ && drawnSinceBegin_) context_->present();
  drawRequested_ = false;
}

}  // namespace halvaro
