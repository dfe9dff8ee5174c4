/*
 * Owns one GLES 3.0 context, either on a surfaceless EGL display drawing into renderbuffers or in
 * a GLFW window, and puts both behind one set of calls. A frame runs from beginFrame through the
 * drawing and an optional readPixels to present, which first waits for the frame before it. In a
 * window, GLFW callbacks gather keys, presses, scroll and characters in Impl, and pollEvents turns
 * them into the snapshot that input() returns. Methods that issue GL calls need this context
 * current on the calling thread.
 */
#include "engine/render/backend/GpuContext.h"

#include "engine/render/backend/ImageIo.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

namespace halvaro::render {

namespace {

// One row of the table below, which holds the keys that keyName cannot work out by arithmetic. Two
// keys may share a name: Enter and keypad Enter are both "Return".
struct KeyName {
  int key;
  const char* name;
};
// GLFW keys to the names scene files use.
const KeyName kKeyNames[] = {
    {GLFW_KEY_SPACE, "Space"}, {GLFW_KEY_ENTER, "Return"}, {GLFW_KEY_ESCAPE, "Escape"}, {GLFW_KEY_TAB, "Tab"},
    {GLFW_KEY_BACKSPACE, "Backspace"}, {GLFW_KEY_DELETE, "Delete"}, {GLFW_KEY_INSERT, "Insert"},
    {GLFW_KEY_HOME, "Home"}, {GLFW_KEY_END, "End"}, {GLFW_KEY_PAGE_UP, "PageUp"}, {GLFW_KEY_PAGE_DOWN, "PageDown"},
    {GLFW_KEY_UP, "UpArrow"}, {GLFW_KEY_DOWN, "DownArrow"}, {GLFW_KEY_LEFT, "LeftArrow"},
    {GLFW_KEY_RIGHT, "RightArrow"}, {GLFW_KEY_LEFT_SHIFT, "LeftShift"}, {GLFW_KEY_RIGHT_SHIFT, "RightShift"},
    {GLFW_KEY_LEFT_CONTROL, "LeftControl"}, {GLFW_KEY_RIGHT_CONTROL, "RightControl"},
    {GLFW_KEY_LEFT_ALT, "LeftAlt"}, {GLFW_KEY_RIGHT_ALT, "RightAlt"}, {GLFW_KEY_MINUS, "Minus"},
    {GLFW_KEY_EQUAL, "Equals"}, {GLFW_KEY_COMMA, "Comma"}, {GLFW_KEY_PERIOD, "Period"}, {GLFW_KEY_SLASH, "Slash"},
    {GLFW_KEY_SEMICOLON, "Semicolon"}, {GLFW_KEY_APOSTROPHE, "Quote"}, {GLFW_KEY_LEFT_BRACKET, "LeftBracket"},
    {GLFW_KEY_RIGHT_BRACKET, "RightBracket"}, {GLFW_KEY_BACKSLASH, "Backslash"},
    {GLFW_KEY_GRAVE_ACCENT, "BackQuote"}, {GLFW_KEY_KP_ENTER, "Return"},
};

// Letters, digits, keypad digits and F1 to F12 are contiguous in GLFW, so their names come from
// the offset: GLFW_KEY_F1 + 4 gives "F5". Other keys are looked up in kKeyNames. An empty result
// means the key has no name, and pollEvents skips it.
std::string keyName(int key) {
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return std::string(1, static_cast<char>('A' + key - GLFW_KEY_A));
  if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return "Alpha" + std::to_string(key - GLFW_KEY_0);
  if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return "Keypad" + std::to_string(key - GLFW_KEY_KP_0);
  if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return "F" + std::to_string(key - GLFW_KEY_F1 + 1);
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.name;
  return "";
}

const char* eglErrorName(EGLint e) {
  switch (e) {
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
    default: return "EGL error";
  }
}

// EGL displays are shared by every context on them, and eglTerminate ends them all:
// the last headless context to go terminates the display. Contexts can be made on a
// start-up thread, so the count is atomic.
std::atomic<int> gLiveHeadlessContexts{0};

// glfwGetError clears the pending error as it returns it, so call this once per failure. The text
// belongs to GLFW and is copied here; d is null when no error was pending.
std::string glfwErrorText() {
  const char* d = nullptr;
  glfwGetError(&d);
  return d ? d : "unknown GLFW error";
}

}  // namespace

// State for both kinds of context; `headless` decides which half is in use. The GLFW callbacks
// reach it through the window's user pointer, so it must keep one address for as long as the
// window lives.
struct GpuContext::Impl {
  bool headless = true;
  // Headless.
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  // Clamped to what the driver offers by createHeadless. Stays 0 for a window, whose multisampling
  // is set by a GLFW hint.
  int samples = 0;
  GLuint drawFbo = 0, drawColor = 0, drawDepth = 0;  // multisampled when samples > 0
  // Single-sampled copy that readPixels reads from; both stay 0 when samples is 0, as the draw
  // framebuffer can then be read directly.
  GLuint resolveFbo = 0, resolveColor = 0;
  glm::ivec2 size{0};
  GLsync lastFrame = nullptr;  // the previous frame's end, waited for before the next is queued
  // Window.
  GLFWwindow* window = nullptr;
  // Where leaving full screen puts the window, saved by setFullscreen(true). A window that starts
  // in full screen returns to this position and to the size in its settings.
  glm::ivec2 windowedPos{100, 100}, windowedSize{1280, 720};
  bool vsync = true;
  // Indexed by GLFW key code; the + 1 gives GLFW_KEY_LAST itself a slot.
  std::array<bool, GLFW_KEY_LAST + 1> keys{};
  // Went down since the last poll: a tap shorter than a frame still counts for one frame.
  std::array<bool, GLFW_KEY_LAST + 1> pressedSincePoll{};
  // A running total that polling does not reset, so a reader compares it with the count it saw
  // before: 3, then 5, means two new presses.
  uint32_t mousePresses = 0;  // left-button presses so far
  glm::vec2 scroll{0};
  std::vector<uint32_t> typed;
  WindowInput input;

  // Setting the names to 0 makes a second call harmless, since GL ignores the name 0 when
  // deleting. That also lets it free a set that was only partly made.
  void destroyTargets() {
    if (drawFbo) glDeleteFramebuffers(1, &drawFbo);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    GLuint rbs[3] = {drawColor, drawDepth, resolveColor};
    glDeleteRenderbuffers(3, rbs);
    drawFbo = resolveFbo = drawColor = drawDepth = resolveColor = 0;
  }

  // Replaces the headless framebuffers with new ones of size s and leaves the draw framebuffer
  // bound. On failure the names made so far are kept, for the next destroyTargets to free.
  bool makeTargets(glm::ivec2 s, std::string* error) {
    destroyTargets();
    size = s;
    glGenFramebuffers(1, &drawFbo);
    glGenRenderbuffers(1, &drawColor);
    glGenRenderbuffers(1, &drawDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glBindRenderbuffer(GL_RENDERBUFFER, drawColor);
    // With 0 samples this allocates plain single-sampled storage, so one path serves both cases.
    // Colour and depth must use the same count, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, s.x, s.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor);
    glBindRenderbuffer(GL_RENDERBUFFER, drawDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, s.x, s.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, drawDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      *error = "headless framebuffer of " + std::to_string(s.x) + "x" + std::to_string(s.y) + " is incomplete";
      return false;
    }
    if (samples > 0) {
      glGenFramebuffers(1, &resolveFbo);
      glGenRenderbuffers(1, &resolveColor);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColor);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s.x, s.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    return true;
  }

  // In pixels, which may differ from the window's screen coordinates. It can be 0x0 for a
  // minimised window, so beginFrame and readPixels raise each side to at least 1.
  glm::ivec2 framebufferSize() const {
    if (headless) return size;
    int w = 0, h = 0;
    glfwGetFramebufferSize(window, &w, &h);
    return {w, h};
  }

  static Impl* of(GLFWwindow* w) { return static_cast<Impl*>(glfwGetWindowUserPointer(w)); }
};

GpuContext::GpuContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The steps build on each other: display, context, making it current, then the GL queries and
// framebuffers, which need a current context. On success the context stays current on the calling
// thread, and only then is it counted in gLiveHeadlessContexts.
std::unique_ptr<GpuContext> GpuContext::createHeadless(glm::ivec2 size, int samples, std::string* error) {
  if (size.x <= 0 || size.y <= 0 || size.x > 16384 || size.y > 16384) {
    *error = "headless size " + std::to_string(size.x) + "x" + std::to_string(size.y) + " is out of range";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // An extension function, so its address is fetched at run time rather than linked.
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getDisplay) {
    *error = "EGL has no eglGetPlatformDisplayEXT";
    return nullptr;
  }
  impl->display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  // Initialising a display that another headless context already uses is allowed and leaves it as
  // it is.
  if (impl->display == EGL_NO_DISPLAY || !eglInitialize(impl->display, &major, &minor)) {
    *error = std::string("cannot initialise EGL surfaceless display (") + eglErrorName(eglGetError()) + ")";
    return nullptr;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // No config is needed because the context never gets an EGL surface; all headless drawing goes
  // to the framebuffers of makeTargets.
  impl->context = eglCreateContext(impl->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
  if (impl->context == EGL_NO_CONTEXT ||
      !eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->context)) {
    *error = std::string("cannot create a GLES 3.0 context (") + eglErrorName(eglGetError()) + ")";
    // The error text is built before these calls, as each EGL call replaces the code that
    // eglGetError returns.
    if (impl->context != EGL_NO_CONTEXT) eglDestroyContext(impl->display, impl->context);
    if (gLiveHeadlessContexts == 0) eglTerminate(impl->display);
    return nullptr;
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // With a driver limit of 4, a request for 8 gives 4 and a request for -1 gives 0.
  impl->samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (!impl->makeTargets(size, error)) return nullptr;
  // Set here and in resize, because pollEvents returns at once when headless. There is no display
  // scaling, so both sizes are equal.
  impl->input.framebufferSize = impl->input.windowSize = size;
  ++gLiveHeadlessContexts;
  return std::unique_ptr<GpuContext>(new GpuContext(std::move(impl)));
}

std::unique_ptr<GpuContext> GpuContext::createWindow(const WindowSettings& s, std::string* error) {
  if (!glfwInit()) {
    *error = "cannot open a window: " + glfwErrorText();
    return nullptr;
  }
  // Hints stay set from one glfwCreateWindow to the next, so start from the defaults.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, s.resizable ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  // GLFW reads -1 as "don't care", so negative counts become 0, which turns multisampling off.
  glfwWindowHint(GLFW_SAMPLES, std::max(s.samples, 0));
  GLFWmonitor* monitor = s.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
  glm::ivec2 size = s.size;
  if (monitor) {
    // Full screen opens at the monitor's current resolution; s.size is kept for the return to a
    // window.
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    size = {mode->width, mode->height};
  }
  GLFWwindow* w = glfwCreateWindow(size.x, size.y, s.title.c_str(), monitor, nullptr);
  if (!w) {  // some X servers offer GLES only through EGL
    // The other hints are still set, so the second try differs only in how the context is made.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    w = glfwCreateWindow(size.x, size.y, s.title.c_str(), monitor, nullptr);
  }
  if (!w) {
    *error = "cannot create a window with a GLES 3.0 context: " + glfwErrorText();
    glfwTerminate();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->headless = false;
  impl->window = w;
  impl->windowedSize = s.size;
  impl->vsync = s.vsync;
  glfwMakeContextCurrent(w);
  glfwSwapInterval(s.vsync ? 1 : 0);
  // The callbacks use this pointer unchecked, so it is set before they are. Moving the unique_ptr
  // into GpuContext below does not move the Impl itself, so the address stays right.
  glfwSetWindowUserPointer(w, impl.get());
  // A click shorter than a frame (a slow one, such as a scene load) still reads as pressed once.
  glfwSetInputMode(w, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
  glfwSetKeyCallback(w, [](GLFWwindow* win, int key, int, int action, int) {
    // GLFW reports keys it does not know as -1, which would index before the array. Repeats do not
    // change whether a key is down.
    if (key < 0 || key > GLFW_KEY_LAST || action == GLFW_REPEAT) return;
    Impl::of(win)->keys[key] = action == GLFW_PRESS;
    if (action == GLFW_PRESS) Impl::of(win)->pressedSincePoll[key] = true;
  });
  glfwSetMouseButtonCallback(w, [](GLFWwindow* win, int button, int action, int) {
    if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS) ++Impl::of(win)->mousePresses;
  });
  // Several scroll events can arrive in one poll, so they are summed: two of y = 1 give 2.
  glfwSetScrollCallback(w, [](GLFWwindow* win, double x, double y) {
    Impl::of(win)->scroll += glm::vec2(static_cast<float>(x), static_cast<float>(y));
  });
  glfwSetCharCallback(w, [](GLFWwindow* win, unsigned int c) { Impl::of(win)->typed.push_back(c); });
  glfwSetWindowFocusCallback(w, [](GLFWwindow* win, int focused) {
    if (!focused) Impl::of(win)->keys.fill(false);  // keys released elsewhere would stay held
  });
  std::unique_ptr<GpuContext> ctx(new GpuContext(std::move(impl)));
  ctx->pollEvents();
  return ctx;
}

// The context must be current here, since GL objects are deleted before it goes. Headless then
// unbinds it, because EGL puts off destroying a context that is still current. The window branch
// shuts down GLFW as a whole, which fits one context per process.
GpuContext::~GpuContext() {
  if (impl_->lastFrame) glDeleteSync(impl_->lastFrame);
  if (impl_->headless) {
    impl_->destroyTargets();
    eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(impl_->display, impl_->context);
    if (--gLiveHeadlessContexts == 0) eglTerminate(impl_->display);
  } else {
    glfwDestroyWindow(impl_->window);
    glfwTerminate();
  }
}

bool GpuContext::headless() const { return impl_->headless; }

void GpuContext::makeCurrent() {
  if (impl_->headless) eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl_->context);
  else glfwMakeContextCurrent(impl_->window);
}

void GpuContext::release() {
  if (impl_->headless) eglMakeCurrent(impl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  else glfwMakeContextCurrent(nullptr);
}

// Binds the target but clears nothing. The window's size is asked for anew, so a resize shows in
// the next frame's target.
RenderTarget GpuContext::beginFrame() {
  if (impl_->headless) {
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->drawFbo);
    return {impl_->drawFbo, impl_->size};
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glm::ivec2 s = impl_->framebufferSize();
  return {0, glm::max(s, glm::ivec2(1))};
}

// Waits for the queued drawing to finish, then binds the draw framebuffer again so that drawing
// can go on. In a window it reads the back buffer, whose contents are undefined after a swap.
ImageData GpuContext::readPixels() {
  const glm::ivec2 s = glm::max(impl_->framebufferSize(), glm::ivec2(1));
  GLuint readFbo = impl_->headless ? impl_->drawFbo : 0;
  // GLES cannot read pixels straight from a multisampled framebuffer, so the samples are first
  // resolved into resolveFbo. Such a blit needs equal rectangles and formats, which makeTargets
  // provides.
  if (impl_->headless && impl_->samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, impl_->resolveFbo);
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    readFbo = impl_->resolveFbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
  if (readFbo == 0) glReadBuffer(GL_BACK);
  ImageData img{s.x, s.y, std::vector<uint8_t>(static_cast<size_t>(s.x) * s.y * 4)};
  // Rows must be packed without padding to fit the vector: at an alignment of 8, a row 3 pixels
  // wide would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->headless ? impl_->drawFbo : 0);
  flipRowsOpaque(&img);
  return img;
}

void GpuContext::present() {
  // At most one frame in flight: drawing every frame cannot queue frames faster than
  // the GPU (or the software rasteriser) finishes them.
  if (impl_->lastFrame) {
    // The flush bit makes sure the fence has been sent to the GPU before waiting on it. The wait
    // ends after one second at most, and the frame then goes on.
    glClientWaitSync(impl_->lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);  // ns
    glDeleteSync(impl_->lastFrame);
  }
  impl_->lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (impl_->headless) {
    // There is no swap to push the commands out, so they are flushed here, the new fence included.
    glFlush();
    return;
  }
  glfwSwapBuffers(impl_->window);
}

// The per-poll values are cleared first, then glfwPollEvents runs the callbacks that refill them,
// then the snapshot is built. Call it once a frame: a second call would replace the first one's
// scroll and characters.
void GpuContext::pollEvents() {
  Impl& m = *impl_;
  if (m.headless) return;
  m.scroll = glm::vec2(0);
  m.typed.clear();
  glfwPollEvents();
  WindowInput& in = m.input;
  in.keysHeld.clear();
  for (int k = 0; k <= GLFW_KEY_LAST; ++k)
    if (m.keys[k] || std::exchange(m.pressedSincePoll[k], false)) {
      std::string n = keyName(k);
      // The held check keeps names unique: Enter and keypad Enter together give one "Return".
      if (!n.empty() && !in.held(n)) in.keysHeld.push_back(std::move(n));
    }
  for (int b = 0; b < 3; ++b) in.mouseButtons[b] = glfwGetMouseButton(m.window, b) == GLFW_PRESS;
  in.mousePresses = m.mousePresses;
  int ww = 0, wh = 0;
  glfwGetWindowSize(m.window, &ww, &wh);
  in.windowSize = {ww, wh};
  in.framebufferSize = m.framebufferSize();
  double cx = 0, cy = 0;
  glfwGetCursorPos(m.window, &cx, &cy);
  // GLFW gives the cursor in screen coordinates, while the pointer is in framebuffer pixels. With
  // a 1280x720 window and a 2560x1440 framebuffer the scale is 2, so 100,50 becomes 200,100. A
  // window of zero size uses 1, which avoids dividing by zero.
  const glm::vec2 scale = ww > 0 && wh > 0 ? glm::vec2(in.framebufferSize) / glm::vec2(ww, wh) : glm::vec2(1);
  in.pointer = glm::vec2(static_cast<float>(cx), static_cast<float>(cy)) * scale;
  in.pointerInside = cx >= 0 && cy >= 0 && cx < ww && cy < wh;
  in.scroll = m.scroll;
  in.typed = m.typed;
  // Starting from an empty state makes an unplugged gamepad read as not connected. The first
  // joystick that has a gamepad mapping is used and the rest are ignored.
  in.gamepad = GamepadInput{};
  for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_LAST; ++j) {
    GLFWgamepadstate state;
    if (!glfwJoystickIsGamepad(j) || !glfwGetGamepadState(j, &state)) continue;
    in.gamepad.connected = true;
    in.gamepad.name = glfwGetGamepadName(j) ? glfwGetGamepadName(j) : "";
    for (int a = 0; a < 6; ++a) in.gamepad.axes[a] = state.axes[a];
    in.gamepad.axes[1] = -in.gamepad.axes[1];  // GLFW's y runs down
    in.gamepad.axes[3] = -in.gamepad.axes[3];
    // Maps -1..1 to 0..1: -1 gives 0, 0 gives 0.5 and 1 gives 1.
    in.gamepad.axes[4] = (in.gamepad.axes[4] + 1) * 0.5f;  // triggers rest at -1
    in.gamepad.axes[5] = (in.gamepad.axes[5] + 1) * 0.5f;
    for (int b = 0; b < 15; ++b) in.gamepad.buttons[b] = state.buttons[b] == GLFW_PRESS;
    break;
  }
}

const WindowInput& GpuContext::input() const { return impl_->input; }

bool GpuContext::shouldClose() const { return !impl_->headless && glfwWindowShouldClose(impl_->window); }

// Only sets the flag that shouldClose reads; the window stays open until the destructor.
void GpuContext::requestClose() {
  if (!impl_->headless) glfwSetWindowShouldClose(impl_->window, GLFW_TRUE);
}

void GpuContext::setFullscreen(bool on) {
  Impl& m = *impl_;
  if (m.headless || on == fullscreen()) return;
  if (on) {
    // Saved before the switch, since afterwards GLFW would report the full-screen geometry.
    glfwGetWindowPos(m.window, &m.windowedPos.x, &m.windowedPos.y);
    glfwGetWindowSize(m.window, &m.windowedSize.x, &m.windowedSize.y);
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    glfwSetWindowMonitor(m.window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(m.window, nullptr, m.windowedPos.x, m.windowedPos.y, m.windowedSize.x, m.windowedSize.y, 0);
  }
  glfwSwapInterval(m.vsync ? 1 : 0);
}

// Asks GLFW rather than keeping a flag: a window has a monitor only while it is in full screen.
bool GpuContext::fullscreen() const { return !impl_->headless && glfwGetWindowMonitor(impl_->window) != nullptr; }

// The swap interval belongs to the current context, so this one must be current. Headless only
// stores the choice.
void GpuContext::setVsync(bool on) {
  impl_->vsync = on;
  if (!impl_->headless) glfwSwapInterval(on ? 1 : 0);
}

// Headless, the framebuffers are rebuilt at once, so their contents are lost and a RenderTarget
// from an earlier beginFrame is no longer valid; call it between frames. For a window, input()
// shows the new size only after a later pollEvents.
void GpuContext::resize(glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0) return;
  if (impl_->headless) {
    std::string error;
    const bool ok = impl_->makeTargets(size, &error);
    assert(ok && "headless framebuffer resize failed");
    (void)ok;
    impl_->input.framebufferSize = impl_->input.windowSize = size;
  } else {
    glfwSetWindowSize(impl_->window, size.x, size.y);
  }
}

glm::ivec2 GpuContext::framebufferSize() const { return impl_->framebufferSize(); }

std::string GpuContext::deviceName() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace halvaro::render
