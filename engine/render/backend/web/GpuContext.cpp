// GpuContext in the browser: a WebGL 2 context on the page's canvas "#canvas", input
// from the page's events through emscripten's html5 API. Every touch comes with its
// own position (multi-touch), keys by their layout-free codes, gamepads in the
// browser's standard mapping. The canvas follows its CSS size times the device pixel
// ratio, capped at 2 (a phone's 3x costs more fill than it shows).
#include "engine/render/backend/GpuContext.h"

#include "engine/render/backend/ImageIo.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace halvaro::render {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2;

struct CodeName {
  const char* code;
  const char* name;
};
// KeyboardEvent.code to the names scene files use (letters and digits are mapped apart).
const CodeName kCodeNames[] = {
    {"Space", "Space"}, {"Enter", "Return"}, {"NumpadEnter", "Return"}, {"Escape", "Escape"}, {"Tab", "Tab"},
    {"Backspace", "Backspace"}, {"Delete", "Delete"}, {"Insert", "Insert"}, {"Home", "Home"}, {"End", "End"},
    {"PageUp", "PageUp"}, {"PageDown", "PageDown"}, {"ArrowUp", "UpArrow"}, {"ArrowDown", "DownArrow"},
    {"ArrowLeft", "LeftArrow"}, {"ArrowRight", "RightArrow"}, {"ShiftLeft", "LeftShift"},
    {"ShiftRight", "RightShift"}, {"ControlLeft", "LeftControl"}, {"ControlRight", "RightControl"},
    {"AltLeft", "LeftAlt"}, {"AltRight", "RightAlt"}, {"Minus", "Minus"}, {"Equal", "Equals"},
    {"Comma", "Comma"}, {"Period", "Period"}, {"Slash", "Slash"}, {"Semicolon", "Semicolon"},
    {"Quote", "Quote"}, {"BracketLeft", "LeftBracket"}, {"BracketRight", "RightBracket"},
    {"Backslash", "Backslash"}, {"Backquote", "BackQuote"},
};

std::string keyName(const char* code) {
  const size_t n = std::strlen(code);
  if (n == 4 && std::strncmp(code, "Key", 3) == 0) return std::string(1, code[3]);
  if (n == 6 && std::strncmp(code, "Digit", 5) == 0) return std::string("Alpha") + code[5];
  if (n == 7 && std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9')
    return std::string("Keypad") + code[6];
  if (code[0] == 'F' && n >= 2 && n <= 3 && code[1] >= '1' && code[1] <= '9') return code;
  for (const CodeName& c : kCodeNames)
    if (std::strcmp(c.code, code) == 0) return c.name;
  return "";
}

// What the page's events leave for the next poll, and the canvas.
struct PageState {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  glm::ivec2 size{1, 1};      // canvas pixels
  glm::vec2 cssSize{1, 1};    // canvas CSS pixels
  std::set<std::string> keys;  // held, by our names
  std::array<bool, 3> mouse{};
  uint32_t mousePresses = 0;        // left-button presses so far
  bool leftPressedSincePoll = false;
  glm::vec2 pointer{0, 0};     // CSS pixels from the canvas's top-left
  glm::vec2 scroll{0};
  std::map<long, glm::vec2> touches;  // by the browser's identifier, CSS pixels
  WindowInput input;

  // Canvas size from the page's layout: CSS size x device pixel ratio (capped).
  void fitCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    cssSize = glm::vec2(std::max(w, 1.0), std::max(h, 1.0));
    const glm::ivec2 want(std::max(1, int(std::lround(w * ratio))), std::max(1, int(std::lround(h * ratio))));
    if (want != size) {
      emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
      size = want;
    }
  }
  glm::vec2 toPixels(glm::vec2 css) const { return css * glm::vec2(size) / cssSize; }
};

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto* m = static_cast<PageState*>(user);
  const std::string name = keyName(e->code);
  if (name.empty()) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) m->keys.insert(name);
  else m->keys.erase(name);
  // The page keeps its own keys (reload, dev tools); the game's keys stop scrolling it.
  return name != "F5" && name != "F12";
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto* m = static_cast<PageState*>(user);
  m->pointer = glm::vec2(float(e->targetX), float(e->targetY));
  if (e->button < 3 && (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP))
    m->mouse[e->button == 1 ? 2 : e->button == 2 ? 1 : 0] = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    ++m->mousePresses;
    m->leftPressedSincePoll = true;  // a click within one frame still reads as pressed once
  }
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* user) {
  auto* m = static_cast<PageState*>(user);
  // One wheel step is about 100 CSS pixels, or 3 lines.
  const double per = e->deltaMode == DOM_DELTA_LINE ? 3 : e->deltaMode == DOM_DELTA_PAGE ? 0.1 : 100;
  m->scroll += glm::vec2(float(-e->deltaX / per), float(-e->deltaY / per));
  return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto* m = static_cast<PageState*>(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      m->touches.erase(t.identifier);
    else
      m->touches[t.identifier] = glm::vec2(float(t.targetX), float(t.targetY));
  }
  return EM_TRUE;  // no mouse events made up from touches, no scrolling or zoom
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
  auto* m = static_cast<PageState*>(user);
  m->keys.clear();  // keys released elsewhere would stay held
  m->mouse.fill(false);
  return EM_FALSE;
}

}  // namespace

struct GpuContext::Impl : PageState {};

GpuContext::GpuContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<GpuContext> GpuContext::createHeadless(glm::ivec2, int, std::string* error) {
  *error = "the browser draws only on its page's canvas";
  return nullptr;
}

std::unique_ptr<GpuContext> GpuContext::createWindow(const WindowSettings& s, std::string* error) {
  auto impl = std::make_unique<Impl>();
  EmscriptenWebGLContextAttributes attr;
  emscripten_webgl_init_context_attributes(&attr);
  attr.majorVersion = 2;
  attr.minorVersion = 0;
  attr.alpha = EM_FALSE;
  attr.depth = EM_TRUE;
  attr.stencil = EM_TRUE;
  attr.antialias = s.samples > 0;
  attr.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  impl->context = emscripten_webgl_create_context(kCanvas, &attr);
  if (impl->context <= 0) {
    *error = "this browser cannot make a WebGL 2 context";
    return nullptr;
  }
  emscripten_webgl_make_context_current(impl->context);
  impl->fitCanvas();
  PageState* m = impl.get();
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, m, EM_TRUE, onKey);
  emscripten_set_keyup_callback(win, m, EM_TRUE, onKey);
  emscripten_set_blur_callback(win, m, EM_TRUE, onBlur);
  emscripten_set_mousedown_callback(kCanvas, m, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(win, m, EM_TRUE, onMouse);  // released outside the canvas too
  emscripten_set_mousemove_callback(kCanvas, m, EM_TRUE, onMouse);
  emscripten_set_wheel_callback(kCanvas, m, EM_TRUE, onWheel);
  emscripten_set_touchstart_callback(kCanvas, m, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, m, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, m, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, m, EM_TRUE, onTouch);
  std::unique_ptr<GpuContext> ctx(new GpuContext(std::move(impl)));
  ctx->pollEvents();
  return ctx;
}

GpuContext::~GpuContext() {
  const char* win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_webgl_destroy_context(impl_->context);
}

bool GpuContext::headless() const { return false; }

void GpuContext::makeCurrent() { emscripten_webgl_make_context_current(impl_->context); }

void GpuContext::release() { emscripten_webgl_make_context_current(0); }

RenderTarget GpuContext::beginFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return {0, impl_->size};
}

ImageData GpuContext::readPixels() {
  const glm::ivec2 s = impl_->size;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  ImageData img{s.x, s.y, std::vector<uint8_t>(static_cast<size_t>(s.x) * s.y * 4)};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  flipRowsOpaque(&img);
  return img;
}

// The browser shows the frame when the frame's callback returns.
void GpuContext::present() {}

void GpuContext::pollEvents() {
  Impl& m = *impl_;
  m.fitCanvas();
  WindowInput& in = m.input;
  in.keysHeld.assign(m.keys.begin(), m.keys.end());
  in.mouseButtons = m.mouse;
  if (std::exchange(m.leftPressedSincePoll, false)) in.mouseButtons[0] = true;
  in.mousePresses = m.mousePresses;
  in.framebufferSize = m.size;
  in.windowSize = glm::ivec2(m.cssSize);
  in.pointer = m.toPixels(m.pointer);
  in.pointerInside = m.pointer.x >= 0 && m.pointer.y >= 0 && m.pointer.x < m.cssSize.x && m.pointer.y < m.cssSize.y;
  in.scroll = m.scroll;
  m.scroll = glm::vec2(0);
  in.touches.clear();
  for (auto& [id, p] : m.touches) in.touches.push_back({int(id), m.toPixels(p)});
  in.gamepad = GamepadInput{};
  if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  for (int j = 0; j < emscripten_get_num_gamepads(); ++j) {
    EmscriptenGamepadEvent g;
    if (emscripten_get_gamepad_status(j, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
    if (std::strcmp(g.mapping, "standard") != 0 || g.numAxes < 4 || g.numButtons < 16) continue;
    GamepadInput& pad = in.gamepad;
    pad.connected = true;
    pad.name = g.id;
    for (int a = 0; a < 4; ++a) pad.axes[a] = float(g.axis[a]);
    pad.axes[1] = -pad.axes[1];  // the browser's y runs down
    pad.axes[3] = -pad.axes[3];
    pad.axes[4] = float(g.analogButton[6]);  // triggers are buttons 6 and 7, 0..1
    pad.axes[5] = float(g.analogButton[7]);
    // The standard mapping's buttons in our order (A B X Y LB RB Back Start Guide LS RS Up Right Down Left).
    const int order[15] = {0, 1, 2, 3, 4, 5, 8, 9, 16, 10, 11, 12, 15, 13, 14};
    for (int b = 0; b < 15; ++b) pad.buttons[b] = order[b] < g.numButtons && g.digitalButton[order[b]];
    break;
  }
}

const WindowInput& GpuContext::input() const { return impl_->input; }

bool GpuContext::shouldClose() const { return false; }

void GpuContext::requestClose() {}

void GpuContext::setFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (on) emscripten_request_fullscreen(kCanvas, EM_TRUE);
  else emscripten_exit_fullscreen();
}

bool GpuContext::fullscreen() const {
  EmscriptenFullscreenChangeEvent e;
  return emscripten_get_fullscreen_status(&e) == EMSCRIPTEN_RESULT_SUCCESS && e.isFullscreen;
}

void GpuContext::setVsync(bool) {}  // the browser's animation frames follow the display

void GpuContext::resize(glm::ivec2) {}  // the page's layout sizes the canvas

glm::ivec2 GpuContext::framebufferSize() const { return impl_->size; }

std::string GpuContext::deviceName() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  return std::string("WebGL 2 (") + (r ? reinterpret_cast<const char*>(r) : "") + ")";
}

}  // namespace halvaro::render
