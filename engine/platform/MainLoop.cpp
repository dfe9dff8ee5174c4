#include "engine/platform/MainLoop.h"

#include <algorithm>
#include <chrono>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace halvaro {

namespace {
constexpr float kMaxFrameSeconds = 0.1f;  // a stall (tab in the background, debugger) is one long frame, no more
}

#ifdef __EMSCRIPTEN__

namespace {
struct BrowserLoop {
  std::function<bool(float)> frame;
  double lastMs = 0;
};

void browserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  const double now = emscripten_get_now();
  const float dt = std::min(static_cast<float>((now - loop->lastMs) / 1000.0), kMaxFrameSeconds);
  loop->lastMs = now;
  if (!loop->frame(dt)) {
    emscripten_cancel_main_loop();
    delete loop;
  }
}
}  // namespace

void runMainLoop(std::function<bool(float dt)> frame) {
  auto* loop = new BrowserLoop{std::move(frame), emscripten_get_now()};  // freed when frame says stop
  emscripten_set_main_loop_arg(browserFrame, loop, 0, 1);  // 0: at the display's rate; 1: never returns
}

#else

void runMainLoop(std::function<bool(float dt)> frame) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (true) {
    const auto now = Clock::now();
    const float dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameSeconds);
    last = now;
    if (!frame(dt)) return;
  }
}

#endif

}  // namespace halvaro
