#include "engine/platform/web/Browser.h"

#include <emscripten.h>

namespace halvaro::web {

void openUrl(const std::string& url) {
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
}

bool shareText(const std::string& text) {
  // Both ask the page asynchronously; the answer comes after the call, so "taken" is
  // whether the browser has a way to take it at all.
  return EM_ASM_INT({
    const text = UTF8ToString($0);
    if (navigator.share) {
      navigator.share({text: text}).catch(function() {});
      return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function() {});
      return 1;
    }
    return 0;
  }, text.c_str()) != 0;
}

void persistStoredFiles() {
  // The page's script queues one sync at a time (see halvaro-pre.js); under node there is none.
  EM_ASM({ if (Module["halvaroPersist"]) Module["halvaroPersist"](); });
}

}  // namespace halvaro::web
