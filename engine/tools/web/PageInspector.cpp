#include "engine/tools/web/PageInspector.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/tools/Inspector.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace {

// A string the page frees, or null.
char* pageString(const std::string& s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* halvaro_page_print(halvaro::Engine* engine, const char* expression) {
  std::string value, error;
  if (engine->scene() && halvaro::evaluateExpression(*engine->scene(), expression, &value, &error)) return pageString(value);
  return nullptr;  // the tests poll: not there yet is no error
}

// out: x, y, width, height in framebuffer pixels from the top-left.
EMSCRIPTEN_KEEPALIVE int halvaro_page_rect(halvaro::Engine* engine, const char* path, float* out) {
  halvaro::Object* o = engine->scene() ? engine->scene()->find(path) : nullptr;
  halvaro::RectTransform* rect = o ? o->getComponent<halvaro::RectTransform>() : nullptr;
  if (!rect) return 0;
  const halvaro::Vec2 screen = engine->input().screenSize();
  const halvaro::ScreenRect r = rect->screenRect(screen);
  out[0] = r.min.x;
  out[1] = screen.y - r.max.y;
  out[2] = r.size().x;
  out[3] = r.size().y;
  return 1;
}

}  // extern "C"

namespace halvaro {

void exposeToPage(Engine& engine) {
  EM_ASM({ Module["halvaroEngine"] = $0; }, &engine);  // halvaro-pre.js turns it into halvaroPrint and halvaroRect
}

}  // namespace halvaro
